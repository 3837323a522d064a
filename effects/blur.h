// Zoom blur by render-to-texture: a world drawn into a small square in the
// picture's lower-left corner is copied into the render-target texture and drawn back
// over the whole view as translucent layers, each a little nearer the eye.
#pragma once
#include "media/picture_area.h"

#include <cstdint>

// Squeezes everything drawn next into the capture square: renderTargetSize()
// pixels on a side at the picture's lower-left corner.
void startBlurCapture(const PictureArea& picture);
// Copies the capture square into texture 1, clears the frame and adds `layers`
// layers of texture `textureNumber` at 0.3 each. Leaves texturing, blending
// (source alpha, one), colour material and depth testing on, texture
// `textureNumber` bound and the picture's viewport.
void blurPass(int32_t textureNumber, int32_t layers, const PictureArea& picture);

// The most layers a script's blur draws: each is a quad over the whole view,
// so a count beyond this only burns time (and two billion would hang a frame).
constexpr int32_t blurLayerLimit = 64;
