// The presentation clock's state: the time every drawing step is drawn
// against and the pause flag. Set once per pass of the frame loop by tickClock
// (media/music.h); the drawing takes them as arguments where it can.
#pragma once
#include <cstdint>

extern int32_t presentationTime;  // ms of music played; frozen while paused
extern bool paused;
