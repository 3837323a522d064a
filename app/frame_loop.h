// The frame loop: the presentation's only loop, and the frame it draws.
#pragma once
#include "media/frame_context.h"

#include <cstdint>

// Draws one frame into the back buffer. The form with a time alone draws into
// the current picture; the one without a time draws at the clock's time too.
void drawFrame(const FrameContext& frame);
void drawFrame(int32_t timeMs);
void drawFrame();
// Runs until WM_QUIT, Escape, or the pass in which the clock passes the
// show's end (the script's endShow, or showEndMs).
void runFrameLoop();
