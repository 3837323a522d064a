// The browser page in headless Chromium. The check's own page holds the
// packed page in a frame of the same origin: it answers the start-up box,
// skips forward (F) and holds the player's picture (the page's test hook,
// platform/frame_test_hooks.h) at the time asked for, reads the picture as
// 16 x 12 block means, and reports by fetching /h7-pack-check-result?TEXT,
// which the web server's request log shows (the server has no such file).
// The blocks are compared with those of the frame h7 capture drew there.
#include "platform/file_bytes.h"
#include "platform/file_write.h"
#include "tools/h7/pack/child_programs.h"
#include "tools/h7/pack/player_runs.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr const char* checkPageName = "h7-pack-check.html";
constexpr const char* resultPath = "/h7-pack-check-result?";
constexpr int blocksAcross = 16, blocksDown = 12;
// How much darker or brighter than the captured frame the held one may be
// (its mean over the picture): the real-time page's sunburst turns by the
// frame, and its cameras and lines, which step a key a frame, lag as far as
// the frame rate has them, which moves the picture but keeps its light; a
// world not drawn leaves only the background.
constexpr double allowedBrightnessRatio = 1.6;

// The check's page; FRAME is replaced by the packed page's address, HOLD by
// the time to hold it at, BLOCKS_ by the blocks' grid. What the player
// prints shows in #messages, a file it cannot fetch in #status.
constexpr const char* checkPage = R"(<!DOCTYPE html>
<meta charset="utf-8">
<title>h7 pack: the packed page</title>
<iframe id="page" src="FRAME" width="640" height="480" allow="fullscreen; autoplay"></iframe>
<script>
  const page = document.getElementById('page');
  const holdAt = HOLD, blocksAcross = BLOCKS_ACROSS, blocksDown = BLOCKS_DOWN;
  let answered = false, failedAt = 0, skipping = false;
  // The picture's 4:3 area of the canvas as block means, hex RGB, rows from the top.
  const blocks = canvas => {
    const width = Math.min(canvas.width, Math.round(canvas.height * 4 / 3));
    const height = Math.min(canvas.height, Math.round(canvas.width * 3 / 4));
    const copy = document.createElement('canvas');
    copy.width = width;
    copy.height = height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, (canvas.width - width) / 2, (canvas.height - height) / 2, width, height, 0, 0, width, height);
    const pixels = context.getImageData(0, 0, width, height).data;
    let hex = '';
    for (let by = 0; by < blocksDown; ++by)
      for (let bx = 0; bx < blocksAcross; ++bx) {
        const sum = [0, 0, 0];
        let count = 0;
        for (let y = Math.floor(by * height / blocksDown); y < Math.floor((by + 1) * height / blocksDown); ++y)
          for (let x = Math.floor(bx * width / blocksAcross); x < Math.floor((bx + 1) * width / blocksAcross); ++x) {
            for (let c = 0; c < 3; ++c) sum[c] += pixels[(y * width + x) * 4 + c];
            ++count;
          }
        for (const total of sum) hex += Math.round(total / count).toString(16).padStart(2, '0');
      }
    return hex;
  };
  const look = setInterval(() => {
    const inner = page.contentDocument, player = page.contentWindow;
    if (!inner || !player) return;
    const shown = id => { const node = inner.getElementById(id); return node ? node.textContent.trim() : ''; };
    const ok = inner.querySelector('#box:not([hidden]) button[data-id="1"]');
    if (ok && !answered) { answered = true; player.helix7FrameTimes = []; ok.click(); }
    const times = player.helix7FrameTimes || [];
    const key = (code, down) => player.Module._helix7_key(code, down);
    let result = '';
    if (shown('messages') !== '') result = 'failed: it printed: ' + shown('messages');
    else if (shown('status').startsWith('helix7:')) result = 'failed: ' + shown('status');
    else if (player.helix7Exit !== undefined) result = 'failed: it ended (' + player.helix7Exit + ') before it drew the frame';
    else if (times.length > 0) {
      const last = times[times.length - 1];
      if (last < holdAt - 2500 && !skipping) { skipping = true; key(70, 1); }
      if (last >= holdAt - 2500 && skipping) { skipping = false; key(70, 0); }
      if (!skipping) player.helix7HoldAt = holdAt;
      if (times.length >= 3 && times.slice(-3).every(time => time === holdAt))
        result = 'drew ' + blocks(inner.getElementById('canvas'));
      else if (last > holdAt) result = 'failed: it was past ' + holdAt + ' ms before it could be held there';
    }
    if (result === '') return;
    // A failure's message may come in several lines: a moment for the rest.
    if (!result.startsWith('drew') && (failedAt = failedAt || Date.now()) > Date.now() - 1000) return;
    clearInterval(look);
    fetch('RESULT' + encodeURIComponent(result));
  }, 100);
</script>
)";

// `text` with every byte but letters, digits and -._~ as %XX: a URL path
// that names the same folder however it is spelt.
std::string percentEncoded(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 15];
        }
    }
    return encoded;
}

std::string percentDecoded(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
            std::isxdigit((unsigned char)text[i + 2])) {
            decoded += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The port http.server says it serves on ("Serving HTTP on 127.0.0.1 port N"), or 0.
int servedPort(const std::string& log) {
    const std::string said = textOf(log);
    const size_t at = said.find(" port ");
    return at == std::string::npos ? 0 : std::atoi(said.c_str() + at + 6);
}

// The result the check's page reported, as the server's log shows it; empty
// until then.
std::string reported(const std::string& log) {
    const std::string said = textOf(log);
    const size_t at = said.find(resultPath);
    if (at == std::string::npos) return {};
    const size_t start = at + std::string(resultPath).size();
    return percentDecoded(said.substr(start, said.find(' ', start) - start));
}

PlayerRun failed(const std::string& what) {
    return {PlayerRun::Outcome::failed, "the packed page in headless Chromium: " + what};
}

// The block means (RGB, rows from the top) of a binary PPM as h7 capture
// writes it; empty when it is none.
std::vector<double> blockMeans(const std::string& ppm) {
    int width = 0, height = 0, maximum = 0, consumed = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &consumed) != 3 || maximum != 255 ||
        width < blocksAcross || height < blocksDown || size_t(consumed) + 1 + size_t(width) * size_t(height) * 3 > ppm.size())
        return {};
    const auto* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + consumed + 1);
    std::vector<double> means;
    for (int by = 0; by < blocksDown; ++by)
        for (int bx = 0; bx < blocksAcross; ++bx) {
            double sum[3] = {0, 0, 0};
            int count = 0;
            for (int y = by * height / blocksDown; y < (by + 1) * height / blocksDown; ++y)
                for (int x = bx * width / blocksAcross; x < (bx + 1) * width / blocksAcross; ++x, ++count)
                    for (int c = 0; c < 3; ++c) sum[c] += rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)];
            for (const double total : sum) means.push_back(total / count);
        }
    return means;
}

// The page's blocks, from their hex; empty when they are not as many as the captured ones.
std::vector<double> pageBlocks(const std::string& hex, size_t count) {
    if (hex.size() != count * 2) return {};
    std::vector<double> blocks;
    for (size_t i = 0; i < count; ++i) blocks.push_back(double(std::strtol(hex.substr(i * 2, 2).c_str(), nullptr, 16)));
    return blocks;
}

double mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double value : values) sum += value;
    return sum / double(values.size());
}

std::string secondsText(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    return text;
}

}  // namespace

PlayerRun runPackedPage(const std::string& served, const std::string& folder, const std::string& work,
                        const HeldFrame& held) {
    const std::string chromium = installedProgram({"chromium", "chromium-browser"});
    const std::string python = installedProgram({"python3"});
    if (chromium.empty()) return {PlayerRun::Outcome::leftOut, "the packed page was not opened: chromium is not installed"};
    if (python.empty())
        return {PlayerRun::Outcome::leftOut, "the packed page was not opened: python3, its web server, is not installed"};
    std::error_code error;
    if (!fs::exists(fs::path(served) / folder / "index.html", error))
        return {PlayerRun::Outcome::leftOut, "no browser player was packed to open"};

    const std::vector<double> captured = blockMeans(std::string(readWholeFile(held.capturedPpm.c_str()).text()));
    if (captured.empty()) return failed("the frame to compare with, " + held.capturedPpm + ", is not a PPM");
    std::string failure;
    // The folder's name goes in last, so that nothing in it is taken for a placeholder.
    std::string page = checkPage;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"HOLD", std::to_string(held.timeMs)},
                                   {"BLOCKS_ACROSS", std::to_string(blocksAcross)},
                                   {"BLOCKS_DOWN", std::to_string(blocksDown)}, {"RESULT", resultPath},
                                   {"FRAME", percentEncoded(folder) + "/index.html"}})
        page = replaced(page, from, to);
    if (!platform::writeWholeFile((fs::path(served) / checkPageName).c_str(), {page}, failure))
        return failed("cannot write its page: " + failure);

    // Port 0: the system picks a free one, which the server then names.
    const std::string serverLog = work + "/server.log";
    platform::Process server;
    if (!startLogged(server, {python, "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", served, "0"},
                     {}, serverLog, failure))
        return failed(failure);
    if (!waitUntil(seconds(30), [&] { return servedPort(serverLog) > 0 || server.poll().has_value(); }) ||
        !server.running())
        return failed("its web server did not start: " + textOf(serverLog));
    const std::string address =
        "http://127.0.0.1:" + std::to_string(servedPort(serverLog)) + "/" + checkPageName;

    const std::string browserLog = work + "/chromium.log";
    platform::Process browser;
    if (!startLogged(browser,
                     {chromium, "--headless=new", "--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader",
                      "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
                      "--user-data-dir=" + work + "/chromium-profile", address},
                     {}, browserLog, failure))
        return failed(failure);
    std::string result;
    const bool ended = waitUntil(seconds(180), [&] {
        result = reported(serverLog);
        return !result.empty() || browser.poll().has_value();
    });
    endChild(browser);
    endChild(server);
    if (!ended) return failed("it drew no frame held at " + secondsText(held.timeMs) + " within 180 s");
    if (result.empty()) return failed("Chromium ended before the page was checked:\n" + textOf(browserLog));
    const std::string failedPrefix = "failed: ", drewPrefix = "drew ";
    if (result.rfind(failedPrefix, 0) == 0) return failed(result.substr(failedPrefix.size()));
    if (result.rfind(drewPrefix, 0) != 0) return failed("its check reported \"" + result + "\"");
    const std::vector<double> blocks = pageBlocks(result.substr(drewPrefix.size()), captured.size());
    if (blocks.empty()) return failed("its check reported \"" + result + "\"");
    double difference = 0.0;
    for (size_t i = 0; i < blocks.size(); ++i) difference += std::fabs(blocks[i] - captured[i]) / double(blocks.size());
    const double shown = mean(blocks), expected = mean(captured);
    char measured[200];
    std::snprintf(measured, sizeof measured,
                  "its frame held at %s has a mean of %.1f of 255 where the captured one has %.1f "
                  "(blocks of 40 x 40 differ by %.1f)",
                  secondsText(held.timeMs).c_str(), shown, expected, difference);
    const double ratio = (shown + 1.0) / (expected + 1.0);
    if (ratio * allowedBrightnessRatio < 1.0 || ratio > allowedBrightnessRatio)
        return failed(std::string(measured) + ": it does not draw what the desktop draws there");
    return {PlayerRun::Outcome::drewAFrame, "opened the packed page in headless Chromium from " + address +
                                                ": past the start-up box it drew frames showing no message, and " +
                                                measured};
}
