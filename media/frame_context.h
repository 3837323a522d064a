// What one frame is drawn against. The frame loop owns it and fills it once
// per pass, from the clock (media/clock.h) and the window's picture
// (media/picture_area.h); the drawing takes it, or the parts it needs, as
// arguments and reads neither of them itself.
#pragma once
#include "media/picture_area.h"

#include <cstdint>

struct FrameContext {
    int32_t timeMs = 0;   // the presentation time
    bool paused = false;  // the clock's pause flag: the console's look
    PictureArea picture;  // where the 640 x 480 frame lies in the drawable
};
