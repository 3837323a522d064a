// The browser page in headless Chromium. The check's own page holds the
// packed page in a frame of the same origin: it answers the start-up box,
// watches the player, and reports by fetching /h7-pack-check-result?TEXT,
// which the web server's request log shows (the server has no such file).
#include "platform/file_write.h"
#include "tools/h7/pack/child_programs.h"
#include "tools/h7/pack/player_runs.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr const char* checkPageName = "h7-pack-check.html";
constexpr const char* resultPath = "/h7-pack-check-result?";

// The check's page; FRAME is replaced by the packed page's address. A frame
// is presented once the player has drawn it (Module.helix7Presented); what
// the player prints shows in #messages, a file it cannot fetch in #status.
constexpr const char* checkPage = R"(<!DOCTYPE html>
<meta charset="utf-8">
<title>h7 pack: the packed page</title>
<iframe id="page" src="FRAME" width="640" height="480" allow="fullscreen; autoplay"></iframe>
<script>
  const page = document.getElementById('page');
  let answered = false, failedAt = 0;
  const look = setInterval(() => {
    const inner = page.contentDocument, player = page.contentWindow;
    if (!inner || !player) return;
    const shown = id => { const node = inner.getElementById(id); return node ? node.textContent.trim() : ''; };
    const ok = inner.querySelector('#box:not([hidden]) button[data-id="1"]');
    if (ok && !answered) { answered = true; ok.click(); }
    let result = '';
    if (shown('messages') !== '') result = 'failed: it printed: ' + shown('messages');
    else if (shown('status').startsWith('helix7:')) result = 'failed: ' + shown('status');
    else if (player.helix7Exit !== undefined) result = 'failed: it ended (' + player.helix7Exit + ') before it drew a frame';
    else if (player.Module && player.Module.helix7Presented >= 2) result = 'drew';
    if (result === '') return;
    // A failure's message may come in several lines: a moment for the rest.
    if (result !== 'drew' && (failedAt = failedAt || Date.now()) > Date.now() - 1000) return;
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

}  // namespace

PlayerRun runPackedPage(const std::string& served, const std::string& folder, const std::string& work) {
    const std::string chromium = installedProgram({"chromium", "chromium-browser"});
    const std::string python = installedProgram({"python3"});
    if (chromium.empty()) return {PlayerRun::Outcome::leftOut, "the packed page was not opened: chromium is not installed"};
    if (python.empty())
        return {PlayerRun::Outcome::leftOut, "the packed page was not opened: python3, its web server, is not installed"};
    std::error_code error;
    if (!fs::exists(fs::path(served) / folder / "index.html", error))
        return {PlayerRun::Outcome::leftOut, "no browser player was packed to open"};

    std::string failure;
    const std::string page = replaced(replaced(checkPage, "FRAME", percentEncoded(folder) + "/index.html"), "RESULT",
                                      resultPath);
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
    const bool ended = waitUntil(seconds(120), [&] {
        result = reported(serverLog);
        return !result.empty() || browser.poll().has_value();
    });
    endChild(browser);
    endChild(server);
    if (!ended) return failed("it drew no frame within 120 s");
    if (result.empty()) return failed("Chromium ended before the page was checked:\n" + textOf(browserLog));
    const std::string failedPrefix = "failed: ";
    if (result.rfind(failedPrefix, 0) == 0) return failed(result.substr(failedPrefix.size()));
    if (result != "drew") return failed("its check reported \"" + result + "\"");
    return {PlayerRun::Outcome::drewAFrame, "opened the packed page in headless Chromium from " + address +
                                                ": past the start-up box it drew frames, showing no message"};
}
