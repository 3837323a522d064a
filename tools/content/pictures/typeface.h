// Text rendered through FreeType into an Image: antialiased coverage added in a colour.
#pragma once

#include <string>

#include "image.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class Typeface {
public:
    Typeface() = default;
    Typeface(const Typeface &) = delete;
    Typeface &operator=(const Typeface &) = delete;
    ~Typeface();

    // Opens a font file at `pixelsPerEm`; `widthScale` squeezes the glyphs horizontally (for
    // pictures that the player stretches to 4:3). False, with a message, when it fails.
    bool open(const std::string &fontPath, int pixelsPerEm, float widthScale = 1.0f);

    bool hasGlyph(char32_t code) const;
    // Adds one glyph with its pen at (penX, baselineY); returns the advance in pixels.
    int drawGlyph(Image &image, char32_t code, int penX, int baselineY, Rgb colour);
    int drawText(Image &image, const std::string &text, int penX, int baselineY, Rgb colour);
    int textWidth(const std::string &text);

private:
    FT_LibraryRec_ *library = nullptr;
    FT_FaceRec_ *face = nullptr;
};

// The fonts the generators use: the monospaced one for the font sheet, the bold one for cards.
extern const char *const monospaceFontPath;
extern const char *const boldFontPath;
