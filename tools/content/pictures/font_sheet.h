// The player's glyph sheet, 16 x 16 cells of white-on-black DejaVu Sans Mono.
// Cell g (column g mod 16, row g div 16, row 0 at the top) holds:
//   glyphs 0..95    characters 32..127    (character set 0; set 1 reaches them through codes 160..255;
//                   127 drawn as a house symbol)
//   glyphs 96..223  codes 0..127          (character set 1; codes below 32 drawn as the classic PC symbols)
//   glyphs 224..255 nothing (no byte selects them)
// The player draws a glyph 16 units wide but advances only 10, so each glyph's ink is kept in
// the left 10/16 of its cell and centred vertically.

#pragma once

#include "image.h"

// Pixels on a side of the sheet.
constexpr int fontSheetSize = 512;

// Draws the glyphs into `image`, black and fontSheetSize square. False, with
// a message, when the font cannot be opened.
bool drawFontSheet(Image &image);
