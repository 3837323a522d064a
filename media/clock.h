// The presentation clock: the time every frame is drawn against and the pause
// flag. The clock alone keeps them; tickClock (media/music.h) moves the time
// once per pass of the frame loop, which hands both to the drawing
// (media/frame_context.h).
#pragma once
#include <cstdint>

// What the last tickClock set: ms of music played, frozen while paused; 0
// before the first. The drawing forms without a time draw at it.
int32_t clockTime();
bool clockPaused();
