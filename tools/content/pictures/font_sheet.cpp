#include "font_sheet.h"

#include "typeface.h"

namespace {

constexpr int cell = fontSheetSize / 16;
constexpr int pixelsPerEm = 27;  // DejaVu Sans Mono advances 0.6 em: about 16 of the 20 usable pixels
constexpr int inkWidth = cell * 10 / 16;

// What the codes 0..31 and 127 show, after the PC character set the viewer may know.
const char32_t controlSymbols[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t deleteSymbol = U'\u2302';

char32_t shownFor(int code) {
    if (code < 32) return controlSymbols[code];
    if (code == 127) return deleteSymbol;
    return static_cast<char32_t>(code);
}

void drawCell(Image &image, Typeface &font, int glyph, char32_t code, int advance) {
    int left = (glyph % 16) * cell + (inkWidth - advance) / 2;
    // Baseline placed so that the span from descender to accent height sits in the cell's middle.
    int baseline = (glyph / 16) * cell + cell / 2 + pixelsPerEm * 26 / 100;
    font.drawGlyph(image, code, left, baseline, {1.0f, 1.0f, 1.0f});
}

}  // namespace

bool drawFontSheet(Image &image) {
    Typeface font;
    if (!font.open(monospaceFontPath, pixelsPerEm)) return false;
    int advance = font.textWidth("M");
    for (int glyph = 0; glyph < 96; ++glyph) drawCell(image, font, glyph, shownFor(glyph + 32), advance);
    for (int code = 0; code < 128; ++code) drawCell(image, font, code + 96, shownFor(code), advance);
    return true;
}
