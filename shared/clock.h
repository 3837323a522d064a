// The presentation clock's shared state: what every drawing step is drawn
// against and the pause flag that the font and the console read. Set once per
// pass of the frame loop by tickClock (media/clock.h); defined in media/clock.cpp.
#pragma once
#include <cstdint>

extern int32_t presentationTime;  // ms of music played; frozen while paused
extern bool paused;
