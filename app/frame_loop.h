// The frame loop: the presentation's only loop, and the frame it draws.
#pragma once
#include <cstdint>

// Draws one frame of the presentation time timeMs into the back buffer; the
// form without a time draws at the clock's presentationTime.
void drawFrame(int32_t timeMs);
void drawFrame();
// Runs until WM_QUIT, Escape, or the pass in which the clock passes the
// show's end (the script's endShow, or showEndMs).
void runFrameLoop();
