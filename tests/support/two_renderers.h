// One drawing made twice: by the system's OpenGL and by the engine's OpenGL
// 1.1 layer on an ES 2.0 context, each on a fresh offscreen window (one
// context after the other, in one process), read back for comparison.
#pragma once
#include "support/scaled_picture.h"

#include <functional>

// Offscreen, with ES held to 2.0 (MESA_GLES_VERSION_OVERRIDE). An empty
// picture, after a test failure, when the window cannot be opened.
RgbPicture drawThrough(bool openGlEs2, const std::function<void()>& draw, int width = 640, int height = 480);
