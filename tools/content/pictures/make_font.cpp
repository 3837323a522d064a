// make_font: renders the player's glyph sheet (font_sheet.h) into a PPM file.
// Usage: make_font OUTPUT.ppm   (cjpeg turns it into data/font.jpg)

#include <cstdio>

#include "font_sheet.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_font OUTPUT.ppm\n");
        return 2;
    }
    Image image(fontSheetSize, fontSheetSize);
    if (!drawFontSheet(image)) return 1;
    return writePpm(argv[1], image) ? 0 : 1;
}
