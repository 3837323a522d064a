// The frame loop: the presentation's only loop, and the frame it draws.
#pragma once

// Draws one frame into the back buffer.
void drawFrame();
// Runs until WM_QUIT, Escape, or the pass in which the clock passes the end.
void runFrameLoop();

// The presentation ends after the first pass whose time exceeds this.
constexpr int presentationEndMs = 186000;
