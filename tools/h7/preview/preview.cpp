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
#include "script/timeline.h"
#include "text/console.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/preview/preview_overlay.h"
#include "tools/h7/preview/preview_session.h"
#include "tools/h7/preview/preview_sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr const char* about =
    "usage: h7 preview [[-C] DIR] [--fps N] [--tempo BPM] [--from TIME] [--mute]\n"
    "\n"
    "Plays the presentation in DIR (default: the current directory) in a window,\n"
    "with its soundtrack, for its author: the sound is heard at the frame shown\n"
    "and the picture follows the sound as heard. Whenever the scene script or a world or image\n"
    "it names changes on disk, the presentation is reloaded and goes on at the same\n"
    "time; the problems h7 check finds appear on the console and standard error.\n";

constexpr KeyHelp keyHelp[] = {
    {"Left / Right", "one second back / forward (with Shift ten); while paused a\nshort grain of the sound there is heard"},
    {"Home", "back to the start"},
    {"Ctrl+Left / Ctrl+Right", "one beat back / forward (with a tempo)"},
    {"Down / Up", "one bar back / forward (with a tempo)"},
    {"G", "snap every seek to the nearest beat, or stop snapping"},
    {"J / K", "to the previous / next marker of the script"},
    {"P", "pause and resume, the sound with the picture"},
    {"M", "set a mark at the time shown: first mark A, then B, then A ..."},
    {"L", "loop between the marks A and B, or stop looping"},
    {"Space", "show or hide the console"},
    {"Escape", "quit"},
};

constexpr const char* defaultFolder = ".";

struct PreviewOptions {
    const char* directory = defaultFolder;
    int framesPerSecond = 60;
    Tempo tempo;  // --tempo; not given: the script's
    int64_t fromMs = 0;
    bool mute = false;
};

// Beats per minute, above 0 and at most 1000.
bool parseTempo(const char* text, Tempo& tempo) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0 && value <= 1000)) return false;
    tempo.beatsPerMinute = float(value);
    return true;
}

// The frame after the last time must still fit the clock's 32 bits.
constexpr int64_t maxTimeMs = INT32_MAX - 1000;

std::optional<int> readOptions(int argc, char** argv, PreviewOptions& options) {
    const char* folder = nullptr;
    const Option table[] = {
        text("-C", "DIR", "the presentation's folder, as DIR alone", folder),
        number("--fps", "N",
               "frame rate, 1 to 1000 (default 60): each frame shown is the\n"
               "frame h7 capture --fps N draws at that time",
               1, maxFramesPerSecond, options.framesPerSecond),
        custom("--tempo", "BPM",
               "count bars and beats at this tempo, 4 beats to the bar\n"
               "(default: the script's tempo line, if any)",
               [&](const char* value, std::string&) { return parseTempo(value, options.tempo); }),
        timeValue("--from", "start at this time (default 0)", maxTimeMs, options.fromMs),
        flag("--mute", "play no sound; the time runs on the system timer", options.mute),
    };
    const Command command{.name = "preview",
                          .about = about,
                          .options = table,
                          .argumentName = "DIR",
                          .argument = &options.directory,
                          .keys = keyHelp};
    if (const std::optional<int> status = readArguments(command, argc, argv)) return status;
    if (folder && options.directory != defaultFolder) return usageError("preview", "DIR given twice (-C and alone)");
    if (folder) options.directory = folder;
    return std::nullopt;
}

// Presentation time: the soundtrack as heard, or without sound the steady
// timer. It stands while paused and jumps on seeks; the sound pauses and
// seeks with it.
class PreviewClock {
public:
    explicit PreviewClock(PreviewSound* sound) : sound(sound) {
        if (sound) sound->setPaused(false);
    }

    int64_t now() const {
        if (paused) return heldMs;
        return sound ? sound->now() : heldMs + elapsedMs();
    }
    void set(int64_t ms) {
        heldMs = ms;
        started = Clock::now();
        if (sound) sound->seek(ms);
    }
    void togglePause() {
        heldMs = now();
        started = Clock::now();
        paused = !paused;
        if (sound) sound->setPaused(paused);
    }
    bool isPaused() const { return paused; }
    // A step while paused lets the sound there be heard for a moment.
    void stepped(int64_t ms) {
        if (sound && paused) sound->playGrain(ms);
    }

private:
    PreviewSound* sound;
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

// The time, the bar and beat and the name of the marker last passed.
std::string timeText(int64_t ms, const Tempo& tempo, const std::vector<Marker>& markers) {
    char text[32];
    std::snprintf(text, sizeof text, "%7s s", seconds(ms).c_str());
    std::string line = text;
    if (tempo.given()) {
        const std::string barBeat = barBeatText(tempo, ms);
        if (!barBeat.empty()) line += "  bar " + barBeat;
    }
    const Marker* current = nullptr;
    for (const Marker& marker : markers)
        if (marker.timeMs <= ms) current = &marker;
    if (current) line += "  " + current->name;
    return line;
}

std::string cornerLine(const std::string& time, const Marks& marks, bool isPaused) {
    std::string line = time;
    if (marks.a >= 0) line += "  A " + seconds(marks.a);
    if (marks.b >= 0) line += " B " + seconds(marks.b);
    if (marks.looping) line += " loop";
    if (isPaused) line += "  paused";
    return line;
}

class PreviewLoop {
public:
    PreviewLoop(PreviewSession& session, const PreviewOptions& options, PreviewSound* sound)
        : session(session), options(options), clock(sound), sound(sound) {}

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
            if (std::chrono::steady_clock::now() - lastWatch > std::chrono::milliseconds(watchIntervalMs)) {
                lastWatch = std::chrono::steady_clock::now();
                if (session.reloadIfChanged()) redrawPending = clock.isPaused();
            }
            if (sound) sound->tick();
            if (!step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    const Tempo& tempo() const { return options.tempo.given() ? options.tempo : timeline.show.tempo; }

    // A seek by the author: on the nearest beat while snapping.
    void seekTo(int64_t ms) { jump(snapping && tempo().given() ? tempo().nearestBeatMs(ms) : ms); }

    // Moves by whole beats from the beat that holds the time shown.
    void stepBeats(int64_t beats) {
        if (!tempo().given()) {
            console.print("preview: no tempo (a tempo line in the script, or --tempo) to count beats by");
            return;
        }
        const int64_t shown = session.shownTimeMs();
        int64_t beat = tempo().beatAt(shown);
        // From between two beats, one beat back is the beat just passed.
        if (beats < 0 && std::llround(tempo().beatMs(beat)) < shown) ++beat;
        jump(std::llround(tempo().beatMs(beat + beats)));
    }

    // The nearest marker before (direction -1) or after (+1) the time shown.
    void toMarker(int direction) {
        const int64_t shown = session.shownTimeMs();
        const Marker* target = nullptr;
        for (const Marker& marker : timeline.show.markers) {
            if (direction < 0 && marker.timeMs < shown) target = &marker;
            if (direction > 0 && marker.timeMs > shown && !target) target = &marker;
        }
        if (target) jump(target->timeMs);
    }

    // While paused the frame at the new time is shown at once.
    void jump(int64_t ms) {
        ms = std::clamp<int64_t>(ms, 0, timeline.show.endMs);
        session.seek(ms);
        clock.set(session.nextFrameTimeMs());
        if (!clock.isPaused()) return;
        clock.stepped(session.nextFrameTimeMs());
        session.drawNextFrame();
        present();
    }

    void handleKeys() {
        const int64_t step = keys[platform::VK_SHIFT] ? 10000 : 1000;
        const bool byBeat = keys[platform::VK_CONTROL];
        if (leftKey.pressed(keys[platform::VK_LEFT])) byBeat ? stepBeats(-1) : seekTo(session.shownTimeMs() - step);
        if (rightKey.pressed(keys[platform::VK_RIGHT])) byBeat ? stepBeats(1) : seekTo(session.shownTimeMs() + step);
        if (downKey.pressed(keys[platform::VK_DOWN])) stepBeats(-tempo().beatsPerBar);
        if (upKey.pressed(keys[platform::VK_UP])) stepBeats(tempo().beatsPerBar);
        if (homeKey.pressed(keys[platform::VK_HOME])) jump(0);
        if (previousMarkerKey.pressed(keys['J'])) toMarker(-1);
        if (nextMarkerKey.pressed(keys['K'])) toMarker(1);
        if (snapKey.pressed(keys['G'])) {
            snapping = !snapping;
            console.print(snapping ? "preview: seeks snap to the nearest beat" : "preview: seeks do not snap");
        }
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
        if (due > timeline.show.endMs) {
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
        // With the console hidden the problems still show, on the picture.
        static const std::vector<Finding> none;
        drawPreviewOverlay(cornerLine(timeText(session.shownTimeMs(), tempo(), timeline.show.markers), marks,
                                      clock.isPaused()),
                           showConsole ? none : session.findings(), clock.isPaused());
        platform::present(windowHandle);
    }

    PreviewSession& session;
    const PreviewOptions& options;
    PreviewClock clock;
    PreviewSound* sound;
    Marks marks;
    bool redrawPending = false;
    bool showConsole = false;
    bool snapping = false;
    PressLatch leftKey, rightKey, upKey, downKey, homeKey, pauseKey, markKey, loopKey, consoleKey;
    PressLatch previousMarkerKey, nextMarkerKey, snapKey;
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
    PreviewSound sound;
    const bool audible = !options.mute && sound.start();
    PreviewLoop(session, options, audible ? &sound : nullptr).run();
    closeWindow();
    return exitSuccess;
}
