/*
 * Checks printText by reading back what it draws with the cell font: the area glyphs cover, the
 * glyph a byte and a character set select, the brightness, and the GL state left behind. The pixel
 * tests draw on a black frame, so a blue of 0 means that no glyph reached that place.
 */
#include "text/font.h"

#include "media/texture.h"
#include "support/font_fixture.h"

#include <cstring>

namespace {

class FontTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        loadCellFont();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
    }
};

}  // namespace

// The width fits glyphs of 16 pixels set 10 apart: 9 * 10 + 16 = 106, columns 0 to 105. In height
// they fill the 16 rows 100 to 115.
TEST_F(FontTest, TenGlyphsCoverZeroTo106) {
    printText(0, 100, "HHHHHHHHHH", 0, true);
    EXPECT_EQ(pixel(0, 108).b, 255);
    EXPECT_EQ(pixel(105, 108).b, 255);
    EXPECT_EQ(pixel(106, 108).b, 0);
    EXPECT_EQ(pixel(50, 100).b, 255);
    EXPECT_EQ(pixel(50, 115).b, 255);
    EXPECT_EQ(pixel(50, 116).b, 0);
    EXPECT_EQ(pixel(50, 99).b, 0);
}

// The glyph is the byte less 32, plus 128 in set 1, and set 5 acts as set 1. 'A' is 65 - 32 = 33
// or 161; a signed -63 gives -63 - 32 + 128 = 33. In set 0 the bytes 1 and -63 fall below 0.
TEST_F(FontTest, BytesSelectGlyphsByCharacterSet) {
    struct Case {
        const char* text;
        int charSet;
        int glyph;  // the glyph that lands at x = 0
    };
    // "\x01" and "A" are separate literals because a hex escape would take the A as one more
    // digit.
    const Case cases[] = {
        {" ", 0, 0},      {"A", 0, 33},    {"A", 1, 161}, {"A", 5, 161},
        {"\xC1", 1, 33},  // 193 as a signed byte is -63
        {"\x01", 1, 97},
        {"\x01" "A", 0, 33},  // a byte without a glyph draws nothing and does not advance
        {"\xC1" "A", 0, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text byte " << int((unsigned char)c.text[0]) << ", set " << c.charSet);
        glClear(GL_COLOR_BUFFER_BIT);
        printText(0, 100, c.text, c.charSet, true);
        EXPECT_TRUE(near(pixel(5, 108), cellColour(c.glyph, 1.0f), 1));
        EXPECT_EQ(pixel(20, 108).b, 0) << "one glyph only";
    }
}

TEST_F(FontTest, PausedTextIsBrighter) {
    printText(0, 100, "A", 0, false);
    EXPECT_TRUE(near(pixel(5, 108), cellColour(33, 0.6f), 2));
    glClear(GL_COLOR_BUFFER_BIT);
    printText(0, 100, "A", 0, true);
    EXPECT_TRUE(near(pixel(5, 108), cellColour(33, 1.0f), 1));
}

TEST_F(FontTest, LeavesTheStateItPromises) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Neither matrix is the identity, so a printText that merely loaded the identity at its end
    // would be noticed.
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30, 0, 0, 1);
    GLfloat projection[16], modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glMatrixMode(GL_PROJECTION);
    // The empty text must leave the same state as a drawn one.
    for (const char* text : {"", "abc"}) {
        SCOPED_TRACE(text);
        printText(10, 10, text, 0, true);
        GLint mode = 0, bound = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(GLuint(bound), textureNames[0]);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLfloat after[16];
        glGetFloatv(GL_PROJECTION_MATRIX, after);
        // Compared bit for bit: the matrices have to be put back, not worked back by inverse
        // steps.
        EXPECT_EQ(std::memcmp(after, projection, sizeof after), 0);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_EQ(std::memcmp(after, modelView, sizeof after), 0);
    }
}
