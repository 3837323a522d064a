/*
 * Turns the command line into one run and an exit status. WinMain answers help, version and bad
 * usage directly; only a play request installs the host functions and goes on to play. There the
 * folder is entered first, the viewer is asked if no display was chosen, and displayOptions is
 * filled before the window is described from it. Loading, music and the frame loop follow, and
 * each return after the window has opened closes it first.
 */
#include "app/entry.h"

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/startup.h"
#include "app/window.h"
#include "media/display_options.h"
#include "media/music.h"
#include "platform/end_signals.h"
#include "platform/folder.h"
#include "platform/message_box.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int exitEnded = 0;         // the run ended as asked, or the viewer cancelled
constexpr int exitCannotPlay = 1;    // the presentation could not be played
constexpr int exitBadArguments = 2;  // bad arguments or presentation folder

// Changes the process's current folder, so relative file names used afterwards resolve inside the
// presentation. An empty name stays where the program was started; each failure prints its own
// line and gives false.
bool enterPresentationFolder(const std::string& directory) {
    if (directory.empty()) return true;
    const platform::FolderEntry entry = platform::enterFolder(directory.c_str());
    switch (entry.failure) {
    case platform::FolderFailure::none: return true;
    case platform::FolderFailure::unreachable:
        std::fprintf(stderr, "helix7: cannot open the presentation folder %s: %s\n", directory.c_str(),
                     entry.reason.c_str());
        break;
    case platform::FolderFailure::notAFolder:
        std::fprintf(stderr, "helix7: %s is not a folder\n", directory.c_str());
        break;
    case platform::FolderFailure::notEntered:
        std::fprintf(stderr, "helix7: cannot enter the presentation folder %s: %s\n", directory.c_str(),
                     entry.reason.c_str());
        break;
    }
    return false;
}

// The start-up box, when the display was not chosen on the command line.
// Returns the exit status when the run must not go on.
std::optional<int> askToStart() {
    // Cancelling is a normal end with status 0, but a box that could not be shown is a failure
    // with status 1 and a hint on how to start without it.
    switch (platform::showStartupBox()) {
    case platform::StartupAnswer::ok: return std::nullopt;
    case platform::StartupAnswer::cancel: return exitEnded;
    case platform::StartupAnswer::notShown: break;
    }
    std::fputs("helix7: the start-up box could not be shown, so the presentation does not start unasked; "
               "\"helix7 --window\", \"--fullscreen\" or \"--desktop\" starts it without the box\n",
               stderr);
    return exitCannotPlay;
}

// Without a choice the presentation asks for fullscreen, as it always has.
platform::Coverage coverageFor(DisplayChoice choice) {
    switch (choice) {
    case DisplayChoice::window: return platform::Coverage::window;
    case DisplayChoice::desktop: return platform::Coverage::desktop;
    case DisplayChoice::ask:
    case DisplayChoice::fullscreen: break;
    }
    return platform::Coverage::fullscreen;
}

int play(const CommandLine& commandLine) {
    if (!enterPresentationFolder(commandLine.directory)) return exitBadArguments;
    // Set up before the start-up box, so that a signal arriving while the box waits is noticed by
    // the check further down.
    platform::catchEndSignals();
    // Relative to the folder just entered, so it must come after enterPresentationFolder. The
    // result is ignored: having no old log is fine.
    std::remove("log.txt");
    const bool asked = commandLine.display == DisplayChoice::ask;
    // A page's box is up already, and the presentation loads while it waits.
    const bool askAfterLoading = asked && platform::startupBoxWaitsForLoading();
    if (asked && !askAfterLoading) {
        if (std::optional<int> status = askToStart()) return *status;
    }
    if (platform::endSignalReceived()) return exitEnded;
    // describeWindow takes size and renderer from displayOptions, so these must be set before the
    // window is opened.
    displayOptions.width = commandLine.size.width;
    displayOptions.height = commandLine.size.height;
    displayOptions.openGlEs2 = commandLine.openGlEs2;
    // With no display chosen, a refused fullscreen mode leads to a question, and declining it
    // counts as cancelling, status 0. With --fullscreen there is no question and the refusal gives
    // status 1.
    if (!openWindow(describeWindow("helix7", coverageFor(commandLine.display)),
                    asked ? ModeRefused::askForWindow : ModeRefused::fail))
        return asked ? exitEnded : exitCannotPlay;
    if (!loadPresentation()) {
        closeWindow();
        return exitCannotPlay;
    }
    if (askAfterLoading) {
        // The window is already open at this point, unlike at the earlier question, so a cancel
        // has to close it.
        if (std::optional<int> status = askToStart()) {
            closeWindow();
            return *status;
        }
    }
    startMusic();
    runFrameLoop();
    closeWindow();
    return exitEnded;
}

}  // namespace

int WinMain(int argc, const char* const argv[]) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    switch (commandLine.request) {
    case Request::help: std::fputs(helpText, stdout); return exitEnded;
    case Request::version: std::puts("helix7 " HELIX7_VERSION); return exitEnded;
    case Request::badUsage:
        // usageLine brings its own line feed, which is why the format has none between it and the
        // hint.
        std::fprintf(stderr, "helix7: %s\n%sTry 'helix7 --help' for more information.\n", commandLine.error.c_str(),
                     usageLine);
        return exitBadArguments;
    case Request::play: break;
    }
    // Must precede play, because loading reaches the window and the console through these
    // functions.
    installPlayerHost();
    return play(commandLine);
}
