// A fixed dark-blue gradient blended over the whole frame.
#pragma once

// frame = gradient + frame x frame: the frame's colours are squared and a
// dark blue, strongest at the top, is added. The gradient's corner colours
// replace (red, green, blue, value), so the arguments do not change the
// picture. 2D texturing is left as it is.
void drawColorScreen(float red, float green, float blue, float value);
