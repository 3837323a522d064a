#include "support/font_fixture.h"

#include "media/texture.h"

#include <cmath>

// The font's lists exist already: opening the window builds them.
void loadCellFont() {
    ImageBuffer* sheet = newImageBuffer(256, 256, 4);
    ASSERT_NE(sheet, nullptr);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Texture row 0 is t = 0, the bottom; glyph row 0 is the top band.
            unsigned char* texel = sheet->pixels + (y * 256 + x) * 4;
            texel[0] = (unsigned char)(x / 16 * 17);
            texel[1] = (unsigned char)((15 - y / 16) * 17);
            texel[2] = 255;
            texel[3] = 255;
        }
    uploadImage(0, *sheet);
    freeImageBuffer(sheet);
}

Rgb cellColour(int glyph, float alpha) {
    auto scaled = [alpha](int value) { return int(std::lround(value * alpha)); };
    return {scaled(glyph % 16 * 17), scaled(glyph / 16 * 17), scaled(255)};
}
