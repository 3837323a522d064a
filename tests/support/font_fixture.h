// A font sheet for text tests: every glyph cell a flat colour that names it,
// red = column x 17, green = row x 17, blue = 255 (the font lists come with the window).
#pragma once
#include "support/gl_test.h"

void loadCellFont();
// The colour glyph `glyph` adds over black at `alpha`.
Rgb cellColour(int glyph, float alpha);
