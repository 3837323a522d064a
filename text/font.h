// The bitmap font: texture 0 as a 16 x 16 grid of glyphs, one display list
// each, printed on a 640 x 480 virtual screen (origin bottom left).
#pragma once
#include "platform/gl.h"

void buildFont();
// While paused the text is drawn opaque, else at 60 % alpha.
void printText(int x, int y, const char* text, int charSet, bool paused);
