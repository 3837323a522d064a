/*
 * Renders text with FreeType and adds each glyph's coverage to an Image. A Typeface owns one
 * library and one face; open must succeed before the other methods run, because they read that
 * face with the size and transform set there.
 */
#include "typeface.h"

#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

const char *const monospaceFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char *const boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Typeface::~Typeface() {
    // The face goes first: closing the library also destroys its open faces, so the reverse order
    // would free this one twice.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
}

bool Typeface::open(const std::string &fontPath, int pixelsPerEm, float widthScale) {
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "FreeType cannot start\n");
        return false;
    }
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "cannot open font %s (package fonts-dejavu-core)\n", fontPath.c_str());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm));
    // FreeType takes 16.16 fixed point: a widthScale of 0.75 becomes 49152, and 0x10000 is 1. The
    // advance is scaled too, so spacing follows the squeezed shapes.
    FT_Matrix squeeze = {static_cast<FT_Fixed>(widthScale * 65536.0f), 0, 0, 0x10000};
    FT_Set_Transform(face, &squeeze, nullptr);
    return true;
}

bool Typeface::hasGlyph(char32_t code) const { return FT_Get_Char_Index(face, code) != 0; }

int Typeface::drawGlyph(Image &image, char32_t code, int penX, int baselineY, Rgb colour) {
    if (!hasGlyph(code) || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return 0;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap &bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned column = 0; column < bitmap.width; ++column) {
            // Rows are pitch bytes apart, which may exceed the width.
            float coverage = bitmap.buffer[row * bitmap.pitch + column] / 255.0f;
            image.addAt(penX + slot->bitmap_left + static_cast<int>(column),
                        baselineY - slot->bitmap_top + static_cast<int>(row), colour, coverage);
        }
    }
    // Advances are in 1/64 pixel and round to the nearest: 610 gives 642 >> 6 = 10.
    return static_cast<int>((slot->advance.x + 32) >> 6);
}

int Typeface::drawText(Image &image, const std::string &text, int penX, int baselineY, Rgb colour) {
    // Each byte is taken as one code point, as in Latin-1.
    for (unsigned char c : text) penX += drawGlyph(image, c, penX, baselineY, colour);
    return penX;
}

int Typeface::textWidth(const std::string &text) {
    int width = 0;
    for (unsigned char c : text)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    return width;
}
