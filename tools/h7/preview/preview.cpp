// h7 preview: the presentation in a window for its author, with seeking,
// pausing, a loop between two marks, the time in a corner, and the content
// reloaded whenever its files change.
//
// The frames fall on the grid of a capture at --fps (frame i at
// floor(i * 1000 / fps) ms); a frame whose time has passed before it could be
// drawn is replayed without drawing, so every frame shown is the frame h7
// capture --fps draws at that time.
#include "app/keys.h"
#include "app/press_latch.h"
#include "app/window.h"
#include "media/display_options.h"
#include "media/presentation_files.h"
#include "text/console.h"
#include "text/font.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/preview/preview_session.h"

#include "platform/gl.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr const char* about =
    "usage: h7 preview [DIR] [--fps N] [--tempo BPM] [--from MS]\n"
    "\n"
    "Plays the presentation in DIR (default: the current directory) in a window,\n"
    "without sound, for its author. Whenever the scene script or a world or image\n"
    "it names changes on disk, the presentation is reloaded and goes on at the same\n"
    "time; the problems h7 check finds appear on the console and standard error.\n";

constexpr KeyHelp keyHelp[] = {
    {"Left / Right", "one second back / forward (with Shift ten)"},
    {"Home", "back to the start"},
    {"P", "pause and resume"},
    {"M", "set a mark at the time shown: first mark A, then B, then A ..."},
    {"L", "loop between the marks A and B, or stop looping"},
    {"Space", "show or hide the console"},
    {"Escape", "quit"},
};

struct PreviewOptions {
    const char* directory = ".";
    int framesPerSecond = 60;
    double tempo = 0.0;
    int64_t fromMs = 0;
};

// Beats per minute, above 0 and at most 1000.
bool parseTempo(const char* text, double& tempo) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0 && value <= 1000)) return false;
    tempo = value;
    return true;
}

std::optional<int> readOptions(int argc, char** argv, PreviewOptions& options) {
    const Option table[] = {
        number("--fps", "N",
               "frame rate, 1 to 1000 (default 60): each frame shown is the\n"
               "frame h7 capture --fps N draws at that time",
               1, maxFramesPerSecond, options.framesPerSecond),
        custom("--tempo", "BPM", "also show the bar and beat (4 beats to the bar)",
               [&](const char* value, std::string&) { return parseTempo(value, options.tempo); }),
        number("--from", "MS", "start at this time (default 0)", 0, showEndMs, options.fromMs),
    };
    const Command command{.name = "preview",
                          .about = about,
                          .options = table,
                          .argumentName = "DIR",
                          .argument = &options.directory,
                          .keys = keyHelp};
    return readArguments(command, argc, argv);
}

// Presentation time on the steady timer: it stands while paused and jumps on
// seeks.
class PreviewClock {
public:
    int64_t now() const { return paused ? heldMs : heldMs + elapsedMs(); }
    void set(int64_t ms) {
        heldMs = ms;
        started = Clock::now();
    }
    void togglePause() {
        set(now());
        paused = !paused;
    }
    bool isPaused() const { return paused; }

private:
    using Clock = std::chrono::steady_clock;
    int64_t elapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    }
    Clock::time_point started = Clock::now();
    int64_t heldMs = 0;
    bool paused = false;
};

// The loop range: marks set one after the other, A then B.
struct Marks {
    int64_t a = -1, b = -1;
    bool settingB = false;
    bool looping = false;

    void set(int64_t ms) {
        (settingB ? b : a) = ms;
        settingB = !settingB;
    }
    bool complete() const { return a >= 0 && b > a; }
};

std::string seconds(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", (long long)(ms / 1000), (long long)(ms % 1000));
    return text;
}

std::string timeText(int64_t ms, double tempo) {
    char text[96];
    int length = std::snprintf(text, sizeof text, "%7s s", seconds(ms).c_str());
    if (tempo > 0) {
        const double beats = double(ms) * tempo / 60000.0;
        const int64_t beat = int64_t(beats);
        std::snprintf(text + length, sizeof text - size_t(length), "  bar %lld.%lld", (long long)(beat / 4 + 1),
                      (long long)(beat % 4 + 1));
    }
    return text;
}

void drawOverlay(const std::string& time, const Marks& marks, bool isPaused) {
    std::string line = time;
    if (marks.a >= 0) line += "  A " + seconds(marks.a);
    if (marks.b >= 0) line += " B " + seconds(marks.b);
    if (marks.looping) line += " loop";
    if (isPaused) line += "  paused";
    glClear(GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    printText(8, 8, line.c_str(), 0, isPaused);
    glEnable(GL_DEPTH_TEST);
}

class PreviewLoop {
public:
    PreviewLoop(PreviewSession& session, const PreviewOptions& options) : session(session), options(options) {}

    void run() {
        jump(options.fromMs);
        auto lastWatch = std::chrono::steady_clock::now();
        for (;;) {
            platform::Message message;
            if (platform::pumpMessage(message)) {
                if (message.message == platform::WM_QUIT) return;
                // Keys are read after each message: a press and its release
                // may wait in the queue together.
                if (keys[platform::VK_ESCAPE]) return;
                handleKeys();
                continue;
            }
            if (std::chrono::steady_clock::now() - lastWatch > std::chrono::milliseconds(250)) {
                lastWatch = std::chrono::steady_clock::now();
                if (session.reloadIfChanged()) redrawPending = clock.isPaused();
            }
            if (!step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    // While paused the frame at the new time is shown at once.
    void jump(int64_t ms) {
        ms = std::clamp<int64_t>(ms, 0, showEndMs);
        session.seek(ms);
        clock.set(session.nextFrameTimeMs());
        if (!clock.isPaused()) return;
        session.drawNextFrame();
        present();
    }

    void handleKeys() {
        const int64_t step = keys[platform::VK_SHIFT] ? 10000 : 1000;
        if (leftKey.pressed(keys[platform::VK_LEFT])) jump(session.shownTimeMs() - step);
        if (rightKey.pressed(keys[platform::VK_RIGHT])) jump(session.shownTimeMs() + step);
        if (homeKey.pressed(keys[platform::VK_HOME])) jump(0);
        if (pauseKey.pressed(keys['P'])) {
            clock.togglePause();
            // Resumes after the frame shown; a pause shows it with the mark.
            if (!clock.isPaused()) clock.set(session.nextFrameTimeMs());
            redrawPending = clock.isPaused();
        }
        if (markKey.pressed(keys['M'])) {
            marks.set(session.shownTimeMs());
            redrawPending = clock.isPaused();
        }
        if (loopKey.pressed(keys['L'])) {
            marks.looping = !marks.looping && marks.complete();
            if (!marks.complete()) console.print("preview: set two marks with M before looping with L");
            redrawPending = clock.isPaused();
        }
        if (consoleKey.pressed(keys[platform::VK_SPACE])) {
            showConsole = !showConsole;
            redrawPending = clock.isPaused();
        }
    }

    // Shows the frame that is due, if any; false when there was nothing to do.
    bool step() {
        if (clock.isPaused()) {
            if (!redrawPending) return false;
            session.redraw();
            present();
            redrawPending = false;
            return true;
        }
        int64_t due = clock.now();
        if (marks.looping && due > marks.b) {
            jump(marks.a);
            due = clock.now();
        }
        if (due > showEndMs) {
            // The show is over: hold its last frame.
            clock.togglePause();
            return false;
        }
        session.skipTo(due);
        if (session.nextFrameTimeMs() > due) return false;
        session.drawNextFrame();
        present();
        return true;
    }

    void present() {
        if (showConsole) console.draw(clock.isPaused());
        drawOverlay(timeText(session.shownTimeMs(), options.tempo), marks, clock.isPaused());
        platform::present(windowHandle);
    }

    PreviewSession& session;
    const PreviewOptions& options;
    PreviewClock clock;
    Marks marks;
    bool redrawPending = false;
    bool showConsole = false;
    PressLatch leftKey, rightKey, homeKey, pauseKey, markKey, loopKey, consoleKey;
};

}  // namespace

int runPreview(int argc, char** argv) {
    PreviewOptions options;
    if (const std::optional<int> status = readOptions(argc, argv, options)) return *status;
    if (!enterDirectory(options.directory)) return exitInputFailure;
    displayOptions.fullscreen = false;
    if (!openWindow(describeWindow("h7 preview", platform::Coverage::window), ModeRefused::fail))
        return exitInputFailure;
    PreviewSession session(options.framesPerSecond);
    if (!session.load()) {
        closeWindow();
        return exitInputFailure;
    }
    PreviewLoop(session, options).run();
    closeWindow();
    return exitSuccess;
}
