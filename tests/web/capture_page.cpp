// The page's capture mode (index.html?capture=T1,T2,...): the presentation
// drawn offline in the page as `h7 capture --at T1,T2,... --renderer es2`
// draws it. Frame i is at floor(i * 1000 / 60) ms, the soundtrack's time is
// the frame's time, the frames before each written one are replayed without
// drawing and the one just before it is drawn unseen. Each written frame's
// RGB rows (top row first) go to window.helix7Frames for the test to read;
// window.helix7CaptureEnd is then the exit status.
//
// index.html?capture=replay replays the real-time page's frames instead
// (tests/web/realtime_test.mjs): window.helix7Replay holds the time of every
// frame that page drew, in order, the indices of those it read back and its
// picture's size. The frames are replayed as above, each read one drawn
// after the one before it, and handed over the same way.
#include "app/frame_loop.h"
#include "app/seek.h"
#include "app/startup.h"
#include "app/window.h"
#include "media/display_options.h"
#include "media/frame_soundtrack.h"
#include "media/music.h"
#include "media/screenshot.h"
#include "script/player.h"
#include "script/timeline.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int framesPerSecond = 60;

EM_JS(void, handFrame, (int timeMs, const unsigned char* rgb, int width, int height), {
    (window.helix7Frames = window.helix7Frames || [])
        .push({timeMs, width, height, rgb: HEAPU8.slice(rgb, rgb + width * height * 3)});
});

EM_JS(void, captureEnded, (int status), { window.helix7CaptureEnd = status; });

EM_JS(int, replayedFrames, (), {
    const replay = window.helix7Replay;
    return replay && Array.isArray(replay.times) ? replay.times.length : 0;
});
EM_JS(int, replayedTime, (int frame), { return window.helix7Replay.times[frame] | 0; });
EM_JS(int, replayedFrameRead, (int frame), { return window.helix7Replay.read.includes(frame) ? 1 : 0; });
EM_JS(int, replayedSide, (int height), { return (height ? window.helix7Replay.height : window.helix7Replay.width) | 0; });

// "T1,T2,..." in milliseconds, ascending; empty when any is not a number.
std::vector<int64_t> parseTimes(const std::string& list) {
    std::vector<int64_t> times;
    size_t begin = 0;
    while (begin <= list.size()) {
        const size_t comma = std::min(list.find(',', begin), list.size());
        const std::string field = list.substr(begin, comma - begin);
        char* end = nullptr;
        const long long time = std::strtoll(field.c_str(), &end, 10);
        if (field.empty() || *end != '\0' || time < 0) return {};
        times.push_back(time);
        begin = comma + 1;
    }
    std::sort(times.begin(), times.end());
    return times;
}

void captureAt(const std::vector<int64_t>& times, FrameSoundtrack& soundtrack) {
    std::vector<unsigned char> rgb(size_t(displayOptions.width) * size_t(displayOptions.height) * 3);
    size_t next = 0;  // the first time not yet written
    const auto due = [&](int64_t timeMs) { return next < times.size() && times[next] <= timeMs; };
    for (int64_t frame = 0; next < times.size(); ++frame) {
        const int64_t timeMs = frameTimeMs(frame, framesPerSecond);
        soundtrack.advanceTo(int32_t(timeMs));
        tickClock();
        if (due(timeMs)) {
            drawFrame();
            readFrame(rgb.data(), displayOptions.width, displayOptions.height);
            handFrame(int(timeMs), rgb.data(), displayOptions.width, displayOptions.height);
            while (due(timeMs)) ++next;
        } else if (due(frameTimeMs(frame + 1, framesPerSecond))) {
            drawFrame();
        } else {
            replayFrames(frame, frame + 1, framesPerSecond);
        }
    }
}

void replayRealTime() {
    std::vector<unsigned char> rgb(size_t(displayOptions.width) * size_t(displayOptions.height) * 3);
    int last = replayedFrames() - 1;
    while (last >= 0 && !replayedFrameRead(last)) --last;
    for (int frame = 0; frame <= last; ++frame) {
        const int32_t timeMs = replayedTime(frame);
        if (replayedFrameRead(frame)) {
            drawFrame(timeMs);
            readFrame(rgb.data(), displayOptions.width, displayOptions.height);
            handFrame(timeMs, rgb.data(), displayOptions.width, displayOptions.height);
        } else if (replayedFrameRead(frame + 1)) {
            drawFrame(timeMs);
        } else {
            advanceTimeline(timeline, timeMs);
        }
    }
}

bool openPresentation() {
    installPlayerHost();
    displayOptions.fullscreen = false;
    displayOptions.openGlEs2 = true;
    if (openWindow(describeWindow("helix7", platform::Coverage::window), ModeRefused::fail) && loadPresentation())
        return true;
    closeWindow();
    captureEnded(1);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "replay") {
        if (replayedFrames() == 0) {
            std::fputs("capture: window.helix7Replay holds no frames to replay\n", stderr);
            captureEnded(2);
            return 2;
        }
        displayOptions.width = replayedSide(0);
        displayOptions.height = replayedSide(1);
        if (!openPresentation()) return 1;
        replayRealTime();
    } else {
        const std::vector<int64_t> times = argc == 2 ? parseTimes(argv[1]) : std::vector<int64_t>{};
        if (times.empty()) {
            std::fputs("capture: give the times as T1,T2,... in milliseconds, or replay\n", stderr);
            captureEnded(2);
            return 2;
        }
        if (!openPresentation()) return 1;
        FrameSoundtrack soundtrack;
        soundtrack.start();
        captureAt(times, soundtrack);
    }
    closeWindow();
    captureEnded(0);
    return 0;
}
