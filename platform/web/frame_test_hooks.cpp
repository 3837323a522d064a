// In a page a test holds the show with window.helix7HoldAt (a time in ms;
// the picture goes on from the music's time once it is taken away) and
// gets the times drawn in window.helix7FrameTimes, where it made that list
// before the player started. Otherwise nothing changes and nothing is kept
// but the page's mark of the show's first frame (index.html).
#include "platform/frame_test_hooks.h"

#include <emscripten.h>

namespace platform {
namespace {

EM_JS(int, timeHeldByTest, (int timeMs), {
    const at = window.helix7HoldAt;
    return typeof at === 'number' && timeMs >= at ? at : timeMs;
});

// The first frame drawn is also the show's start, which the page marks.
EM_JS(void, keepFrameTime, (int timeMs), {
    if (window.helix7FrameTimes) window.helix7FrameTimes.push(timeMs);
    if (Module.helix7ShowStarted && !Module.helix7Started) {
        Module.helix7Started = true;
        Module.helix7ShowStarted();
    }
});

}  // namespace

int32_t heldFrameTime(int32_t timeMs) { return timeHeldByTest(timeMs); }

void noteFrameDrawn(int32_t timeMs) { keepFrameTime(timeMs); }

}  // namespace platform
