#include "text/console.h"

#include "app/window.h"
#include "media/texture.h"
#include "support/font_fixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

TEST(ConsoleStore, StartsWithHashLines) {
    auto store = std::make_unique<Console>();
    EXPECT_EQ(store->visibleLines, 25);
    for (const ConsoleLine& line : store->lines) ASSERT_STREQ(line.text, "#");
}

// Each line comes out 79 characters long: 9 of "paused..." and 70 blanks, or the first 78 of 100
// and one blank.
TEST(ConsoleStore, LinesAreCutTo78AndPaddedTo79) {
    auto store = std::make_unique<Console>();
    const std::string longText(100, 'x');
    struct Case {
        std::string text;
        std::string line;
    };
    for (const Case& c : {Case{"", std::string(79, ' ')}, Case{"paused...", "paused..." + std::string(70, ' ')},
                          Case{longText, std::string(78, 'x') + " "}}) {
        store->print(c.text.c_str());
        EXPECT_EQ(std::string(store->lines[0].text), c.line);
    }
}

TEST(ConsoleStore, KeepsTheNewest300) {
    auto store = std::make_unique<Console>();
    for (int i = 0; i < 301; ++i) store->print(std::to_string(i).c_str());
    EXPECT_EQ(std::strncmp(store->lines[0].text, "300 ", 4), 0);
    // The blank is part of the padding; it keeps "1" from matching "10" or "100".
    EXPECT_EQ(std::strncmp(store->lines[299].text, "1 ", 2), 0) << "the first message is gone";
}

namespace {
// At file scope because listen is handed the text alone; a second listening test would have to
// empty it first.
std::vector<std::string> heard;
void listen(const char* text) { heard.emplace_back(text); }
}  // namespace

TEST(ConsoleStore, ListenerHearsEveryTextWhole) {
    auto store = std::make_unique<Console>();
    store->print("before");
    store->printListener = listen;
    const std::string longText(100, 'y');
    store->print("one");
    store->print(longText.c_str());
    EXPECT_EQ(heard, (std::vector<std::string>{"one", longText}));
}

namespace {

class ConsoleDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        loadCellFont();
        resizeViewport(640, 480);  // the presentation's perspective, which the backdrop is made for
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // As the frame loop leaves it: texturing on, blending off; a white
        // texel under the backdrop, which the texture modulates.
        ImageBuffer* white = newImageBuffer(2, 2, 4);
        // 2 x 2 texels of 4 bytes are 16 bytes.
        std::memset(white->pixels, 255, 16);
        uploadImage(5, *white);
        freeImageBuffer(white);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glTexCoord2f(0.5f, 0.5f);
    }
};

// Glyph 0 is the blank, character 32, which makes '#' (35) glyph 3.
constexpr int hashGlyph = '#' - 32;

}  // namespace

TEST_F(ConsoleDrawTest, ShowsTwentyFiveHashLinesAfterConstruction) {
    console.draw(false);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        // Rows count from the bottom of the window, i from the top: the oldest visible line is at
        // 438, the newest at 438 - 16 * 24 = 54, and the text fills rows 54 to 453.
        const int y = 438 - 16 * i;
        EXPECT_TRUE(near(pixel(8, y + 8), cellColour(hashGlyph, 0.6f), 2));
        EXPECT_TRUE(near(pixel(24, y + 8), {0, 0, 0}, 0)) << "one character per line";
    }
    EXPECT_TRUE(near(average(0, 0, 40, 54), {0, 0, 0}, 0)) << "nothing below the newest line";
    EXPECT_TRUE(near(average(0, 454, 40, 26), {0, 0, 0}, 0)) << "nothing above the oldest visible line";
}

TEST_F(ConsoleDrawTest, PausedDrawsTheBackdropAndBrighterText) {
    console.draw(false);
    // Row 62 is the middle of the newest line, which starts at 54.
    const Rgb runningText = pixel(8, 62);
    EXPECT_TRUE(near(pixel(320, 20), {0, 0, 0}, 0)) << "no backdrop while running";

    // Text leaves the font's texture bound, so the white texel is set up again for the backdrop.
    glBindTexture(GL_TEXTURE_2D, textureNames[5]);
    glTexCoord2f(0.5f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    console.draw(true);
    // A dark blue gradient, lighter towards the right.
    const Rgb left = pixel(20, 20);
    const Rgb right = pixel(620, 460);
    EXPECT_TRUE(near(left, {0, 1, 52}, 6));
    EXPECT_EQ(right.r, 0);
    EXPECT_GT(right.g, left.g + 25);
    EXPECT_GT(right.b, left.b + 15);
    // '#' adds red 51 at full alpha, 31 at 0.6.
    const Rgb pausedText = pixel(8, 62);
    // Red is compared because the backdrop has next to none, so what is read is the text's own.
    EXPECT_NEAR(pausedText.r, 51, 2);
    EXPECT_NEAR(runningText.r, 31, 2);
}
