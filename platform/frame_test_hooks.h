// Where a backend's tests reach into the frame loop: the show held at a time
// they choose, and the time of every frame drawn (the page's:
// tests/web/realtime_test.mjs holds the real-time page and replays the very
// frames it drew offline, to compare). The desktops do neither.
#pragma once
#include <cstdint>

namespace platform {

// The time to draw the next frame at: `timeMs`, the clock's, or the time a
// test holds the show at once the clock has reached it.
int32_t heldFrameTime(int32_t timeMs);

void noteFrameDrawn(int32_t timeMs);

}  // namespace platform
