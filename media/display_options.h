// The display settings that the window, the capture and the blur pass read,
// fixed before the window opens.
#pragma once
#include "media/picture_area.h"

#include <cstdint>

struct DisplayOptions {
    bool fullscreen = true;          // cleared when the viewer accepts windowed mode
    int32_t width = 640;             // the size asked for: window, display mode, capture
    int32_t height = 480;
    int32_t colourBits = 32;
    bool smallRenderTarget = true;   // render-target texture 256 x 256 (else 512 x 512)
    bool openGlEs2 = false;          // draw through the OpenGL 1.1 layer on an ES 2.0 context
};

extern DisplayOptions displayOptions;

// Side of the render-target texture and of the blur capture square in
// drawable pixels: 256 (or 512) pixels of the 640 x 480 frame, scaled with the
// picture (media/picture_area.h).
int32_t renderTargetSize(const PictureArea& picture);
