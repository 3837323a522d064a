// The fixed display settings that the window, the screenshot writer and the
// blur pass read. Defined in app/display_options.cpp.
#pragma once
#include <cstdint>

struct DisplayOptions {
    bool fullscreen = true;          // cleared when the viewer accepts windowed mode
    int32_t width = 640;
    int32_t height = 480;
    int32_t colourBits = 32;
    bool smallRenderTarget = true;   // render-target texture 256 x 256 (else 512 x 512)
};

extern DisplayOptions displayOptions;

// Side of the render-target texture and of the blur capture square.
inline int32_t renderTargetSize() { return displayOptions.smallRenderTarget ? 256 : 512; }
