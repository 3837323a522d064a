// Shows the frame drawn so far by swapping the window's buffers; the loading
// screen uses it before the frame loop runs. Defined in app/window.cpp.
#pragma once

void presentFrame();
