// helix7.exe under wine, run as a person runs it: an X server of its own
// (Xvfb), a wine prefix of its own, the window found with xwininfo (xdotool
// cannot match SDL's UTF-8 names), keys pressed with xdotool.
#include "tools/h7/pack/child_programs.h"
#include "tools/h7/pack/player_runs.h"

#include <filesystem>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

struct Tools {
    std::string wine, wineserver, xvfb, xdotool, xwininfo;
};

// The programs the run needs; empty `missing` when all are installed.
Tools findTools(std::string& missing) {
    Tools tools{installedProgram({"wine"}), installedProgram({"wineserver"}), installedProgram({"Xvfb"}),
                installedProgram({"xdotool"}), installedProgram({"xwininfo"})};
    if (tools.wine.empty() || tools.wineserver.empty())
        missing = "wine is not installed";
    else if (tools.xvfb.empty() || tools.xdotool.empty() || tools.xwininfo.empty())
        missing = "no display to run it on: Xvfb, xdotool and xwininfo are needed";
    return tools;
}

// An X server on the first free display number from :90; its name (":93"),
// or empty with why in `failure`.
std::string startDisplay(platform::Process& server, const std::string& xvfb, const std::string& log,
                         std::string& failure) {
    for (int number = 90; number < 190; ++number) {
        const std::string name = ":" + std::to_string(number);
        std::error_code error;
        if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock", error)) continue;
        if (!startLogged(server, {xvfb, name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, log, failure))
            return {};
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (waitUntil(seconds(15), [&] { return fs::exists(socket, error) || server.poll().has_value(); }) &&
            server.running())
            return name;
        endChild(server);  // taken meanwhile by another server: the next number
    }
    failure = "Xvfb could not start on any display from :90 to :189:\n" + textOf(log);
    return {};
}

// A window of the class helix7.exe as xwininfo lists it.
struct ExeWindow {
    std::string id;
    std::string name;  // "-" for a window without one
};

// The windows of helix7.exe but wine's helpers (1 x 1, "Default IME").
std::vector<ExeWindow> exeWindows(const Tools& tools, const std::vector<std::string>& environment,
                                  const std::string& work) {
    const std::string listing = work + "/windows.txt";
    std::error_code error;
    fs::remove(listing, error);
    std::string failure;
    if (!runLogged({tools.xwininfo, "-root", "-tree"}, environment, listing, seconds(10), failure)) return {};
    std::vector<ExeWindow> windows;
    std::istringstream lines(textOf(listing));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(\"helix7.exe\" \"helix7.exe\")") == std::string::npos) continue;
        if (line.find(" 1x1+") != std::string::npos || line.find("Default IME") != std::string::npos) continue;
        std::istringstream words(line);
        ExeWindow window;
        words >> window.id;
        const size_t open = line.find('"');
        const size_t close = line.find("\":");
        window.name = open < close && close != std::string::npos ? line.substr(open + 1, close - open - 1) : "-";
        windows.push_back(window);
    }
    return windows;
}

// Holds `key` down for a tenth of a second in `window`: the frame loop reads
// the keys once a frame and would miss a press and release in one frame.
void press(const Tools& tools, const std::vector<std::string>& environment, const std::string& work,
           const std::string& window, const std::string& key) {
    std::string failure;
    runLogged({tools.xdotool, "windowfocus", "--sync", window, "keydown", key, "sleep", "0.1", "keyup", key},
              environment, work + "/xdotool.log", seconds(10), failure);
}

// The name of a screenshot S wrote into `folder` (imageNNN.ppm), or empty.
std::string screenshotIn(const std::string& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 12 && name.rfind("image", 0) == 0 && entry.path().extension() == ".ppm") return name;
    }
    return {};
}

// "Z:\tmp\...\show\": the folder as wine's drive Z: (the root) names it.
std::string windowsPath(const std::string& folder) {
    std::string path = "Z:" + fs::absolute(folder).string() + "/";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Ends every program of the run's wine prefix when the run ends.
struct WinePrefixStop {
    const std::string& wineserver;
    const std::vector<std::string>& environment;
    std::string log;
    ~WinePrefixStop() {
        std::string ignored;
        runLogged({wineserver, "-k"}, environment, log, seconds(30), ignored);
    }
};

PlayerRun failed(const std::string& what, const std::string& log) {
    return {PlayerRun::Outcome::failed, "the packed helix7.exe under wine: " + what + "; it said:\n" + textOf(log)};
}

// helix7.exe run on the display `displayName`.
PlayerRun runOnDisplay(const Tools& tools, const std::string& displayName, const std::string& presentation,
                       const std::string& work) {
    // Without its debugger, whose crash dialog would wait for a click, and
    // without the downloads of Mono and Gecko a new prefix asks for.
    const std::vector<std::string> environment = {"DISPLAY=" + displayName, "WINEPREFIX=" + work + "/wine",
                                                  "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=;winedbg.exe=d"};
    const WinePrefixStop prefixStop{tools.wineserver, environment, work + "/wineserver.log"};

    std::string failure;
    const std::string log = work + "/helix7.exe.log";
    platform::Process exe;
    if (!startLogged(exe, {tools.wine, (fs::path(presentation) / "helix7.exe").string(), "--window",
                           windowsPath(presentation)},
                     environment, log, failure))
        return {PlayerRun::Outcome::failed, failure};

    // A new prefix takes a while to make before the program runs. Any
    // other window with a title is one of the player's message boxes.
    std::string window;
    std::string box;
    const auto look = [&] {
        for (const ExeWindow& shown : exeWindows(tools, environment, work)) {
            if (shown.name == "helix7") window = shown.id;
            else if (shown.name != "-") box = shown.name;
        }
    };
    waitUntil(seconds(120), [&] {
        look();
        return !window.empty() || !box.empty() || exe.poll().has_value();
    });
    const auto boxShown = [&] { return failed("it showed a message box titled \"" + box + "\"", log); };
    if (!box.empty()) return boxShown();
    if (const std::optional<platform::ProcessEnd> end = exe.poll())
        return failed("it ended (" + end->text() + ") before it showed its window", log);
    if (window.empty()) return failed("no window titled helix7 within 120 s", log);

    // A key may arrive before the window listens: S again until the screenshot is there.
    std::string screenshot;
    for (int tries = 0; tries < 5 && screenshot.empty() && box.empty() && !exe.poll(); ++tries) {
        press(tools, environment, work, window, "s");
        waitUntil(seconds(5), [&] {
            look();
            return !(screenshot = screenshotIn(presentation)).empty() || !box.empty();
        });
    }
    if (!box.empty()) return boxShown();
    if (screenshot.empty()) {
        if (const std::optional<platform::ProcessEnd> end = exe.poll())
            return failed("it ended (" + end->text() + ") before S wrote a screenshot of a frame", log);
        return failed("S wrote no screenshot of a frame", log);
    }
    press(tools, environment, work, window, "Escape");
    if (!waitUntil(seconds(30), [&] { return exe.poll().has_value(); }))
        return failed("it did not end within 30 s of Escape", log);
    const platform::ProcessEnd end = exe.wait();
    if (!end.succeeded()) return failed("it ended with " + end.text() + " after Escape", log);
    return {PlayerRun::Outcome::drewAFrame, "started the packed helix7.exe under wine on Xvfb " + displayName +
                                                ": its window drew a frame (S wrote " + screenshot +
                                                "), Escape ended it with exit status 0"};
}

}  // namespace

PlayerRun runPackedExe(const std::string& presentation, const std::string& work) {
    std::string missing;
    const Tools tools = findTools(missing);
    if (!missing.empty()) return {PlayerRun::Outcome::leftOut, "the packed helix7.exe was not started: " + missing};
    std::error_code error;
    if (!fs::exists(fs::path(presentation) / "helix7.exe", error))
        return {PlayerRun::Outcome::leftOut, "no helix7.exe was packed to start"};

    platform::Process display;
    std::string failure;
    const std::string displayName = startDisplay(display, tools.xvfb, work + "/xvfb.log", failure);
    if (displayName.empty()) return {PlayerRun::Outcome::failed, failure};
    // Ended by a signal it answers, so that it removes its lock and socket.
    PlayerRun run = runOnDisplay(tools, displayName, presentation, work);
    endChild(display);
    return run;
}
