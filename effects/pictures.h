// Loaded JPEG images on the screen: one over the whole view, or a script
// image as a square multiplied into the frame. Neither switches 2D texturing:
// they draw textured only while it is on.
#pragma once
#include "effects/script_image.h"

#include <cstdint>

// Texture `textureNumber`, opaque and upright, over the whole view; depth
// testing is on again afterwards.
void drawFullscreenPicture(int32_t textureNumber);
// The image's square multiplies the frame; a masked image (mode 3) then adds
// its second image, turned by `angle`. Blending stays on with the last blend
// function.
void drawPicture(const ScriptImage& image);
