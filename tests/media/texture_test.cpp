/*
 * Loads small generated JPEG files and checks the texture numbers handed out, the pixels drawn and
 * the failures reported. loadTexture picks the next number from lastTextureNumber and returns 0 on
 * failure, while loadJpegTexture fills a number the caller chooses and returns the details. Both
 * leave the OpenGL name in textureNames, which drawFullView binds to fill the view for reading
 * back. The counter is shared state, so SetUp resets it before each test, and loops over cases
 * reset it again.
 */
#include "media/texture.h"

#include "support/allocation_peak.h"
#include "support/gl_test.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"
#include "text/console.h"

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives each test a counter at its start-up value and a two-coloured picture. Two distinct halves
// make a flipped upload visible, which a plain colour would not.
class TextureTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        lastTextureNumber = 2;  // as after the fixed textures of start-up
        split = writeJpeg("split", 48, 32, [](int, int y) { return y < 16 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
        ASSERT_FALSE(split.empty()) << "cjpeg is needed to make the fixtures";
    }

    // Draws texture `number` over the whole view, t = 0 at the bottom.
    static void drawFullView(int32_t number) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The view spans 0 to 1 both ways, so the unit quad below covers it exactly and the
        // texture coordinates equal the positions.
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureNames[number]);
        // Texture colours are multiplied by the current colour under OpenGL's default mode; white
        // leaves them unchanged. Depth test and blending are off for the same reason: the pixels
        // read back must be the picture's own.
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(1, 0);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(0, 1);
        glEnd();
    }

    std::string split;  // top half red, bottom half blue
};

}  // namespace

// Each call steps the counter once and a success steps it once more. From 2, the first load takes
// 3 and leaves 4; a failed second call moves to 5 and returns 0, so the third takes 6. If the
// second succeeds, it takes 5 and the third takes 7.
TEST_F(TextureTest, NumbersSkipOneAfterEachSuccessfulLoad) {
    struct Case {
        const char* name;
        bool secondFails;
        int32_t numbers[3];
    };
    for (Case c : {Case{"all load", false, {3, 5, 7}}, Case{"second fails", true, {3, 0, 6}}}) {
        SCOPED_TRACE(c.name);
        lastTextureNumber = 2;
        const std::string second = c.secondFails ? "/nonexistent/picture.jpg" : split;
        EXPECT_EQ(loadTexture(split.c_str()), c.numbers[0]);
        EXPECT_EQ(loadTexture(second.c_str()), c.numbers[1]);
        EXPECT_EQ(loadTexture(split.c_str()), c.numbers[2]);
    }
}

TEST_F(TextureTest, PictureStandsUprightWithTZeroAtTheBottom) {
    const int32_t number = loadTexture(split.c_str());
    ASSERT_EQ(number, 3);
    ASSERT_NE(textureNames[3], 0u);
    drawFullView(number);
    // The tolerance of 10 absorbs JPEG loss, and the sampled areas keep away from the red and blue
    // border in the middle.
    EXPECT_TRUE(near(average(100, 20, 440, 80), {0, 0, 255}, 10));
    EXPECT_TRUE(near(average(100, 380, 440, 80), {255, 0, 0}, 10));
}

TEST_F(TextureTest, APictureNamedAsOnWindowsIsFound) {
    // As the font sheet and the light picture are named: by fixed lower-case names.
    const std::string folder = testDirectory() + "Fixed";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(split, folder + "/FONT.JPG");
    // The requested path differs from the real one in the case of folder and file and in its
    // backslash, so the load succeeds only if all of these are resolved.
    ASSERT_TRUE(loadJpegTexture(0, (testDirectory() + "fixed\\font.jpg").c_str()).ok());
    drawFullView(0);
    EXPECT_TRUE(near(average(100, 380, 440, 80), {255, 0, 0}, 10));
}

TEST_F(TextureTest, GreyPictureBecomesGreyTexture) {
    const std::string grey = writeJpeg("grey", 30, 20, [](int, int) { return Rgb{128, 128, 128}; }, true);
    const int32_t number = loadTexture(grey.c_str());
    ASSERT_EQ(number, 3);
    drawFullView(number);
    // All three channels must come back near 128; a grey value that reached only one of them would
    // show as a tint.
    EXPECT_TRUE(near(average(200, 200, 100, 100), {128, 128, 128}, 4));
}

TEST_F(TextureTest, DamagedPictureLeavesNoTexture) {
    const std::string cut = writeTruncatedCopy(split, "cut.jpg", 400);
    for (const std::string& bad : {cut, std::string("/nonexistent/picture.jpg")}) {
        SCOPED_TRACE(bad);
        lastTextureNumber = 2;
        EXPECT_EQ(loadTexture(bad.c_str()), 0);
        // From 2 the counter moves to 3 and stops there, without the second step of a successful
        // load.
        EXPECT_EQ(lastTextureNumber, 3) << "only loadTexture's own step";
        EXPECT_EQ(textureNames[3], 0u);
    }
}

TEST_F(TextureTest, EachFailureHasItsKindAndTheFile) {
    const std::string cut = writeTruncatedCopy(split, "cut.jpg", 400);
    const std::string missing = "/nonexistent/picture.jpg";
    // textureTableSize is one past the last valid index. It is paired with the good picture, so
    // the number alone can cause that failure.
    const std::pair<int32_t, std::string> loads[] = {{3, cut}, {3, missing}, {textureTableSize, split}};
    // Cut at 400 bytes, not even the header reads.
    const LoadFailure failures[] = {LoadFailure::unreadable, LoadFailure::unreadable, LoadFailure::noRoom};
    for (size_t i = 0; i < std::size(loads); ++i) {
        const auto& [number, file] = loads[i];
        SCOPED_TRACE(file);
        const LoadResult result = loadJpegTexture(number, file.c_str());
        EXPECT_EQ(result.failure, failures[i]);
        EXPECT_EQ(result.file, file);
        EXPECT_FALSE(result.detail.empty());
    }
}

TEST_F(TextureTest, NoNumberPastTheTable) {
    lastTextureNumber = 148;
    // The step from 148 gives 149, the last number that fits; the next call finds none left and
    // returns 0.
    EXPECT_EQ(loadTexture(split.c_str()), 149);
    EXPECT_NE(textureNames[149], 0u);
    EXPECT_EQ(loadTexture(split.c_str()), 0);
    // 27 is the length of the expected beginning, trailing space included; the rest of the line is
    // not compared.
    EXPECT_EQ(std::strncmp(console.lines[0].text, "no texture number left for ", 27), 0) << console.lines[0].text;
}

TEST_F(TextureTest, RenderTargetIsASquareTexture) {
    createRenderTargetTexture(1, 256);
    ASSERT_NE(textureNames[1], 0u);
    glBindTexture(GL_TEXTURE_2D, textureNames[1]);
    GLint width = 0, height = 0, minFilter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    // OpenGL's default minifying filter needs mipmaps, and a texture with a single level would be
    // incomplete under it, so the filter has to be set explicitly.
    EXPECT_EQ(minFilter, GL_LINEAR);
}

// Pictures up to 8192 pixels on a side load; a larger one is refused with a
// console line before anything of its size is allocated.
TEST_F(TextureTest, PicturesLoadUpToTheSideLimit) {
    struct Case {
        int width, height;
        bool loads;
    };
    // The limit is tested on each side separately, one pixel over. The other side stays at 8 to
    // keep the fixtures small.
    for (Case c : {Case{8192, 8, true}, Case{8193, 8, false}, Case{8, 8193, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string path = writeJpeg("side", c.width, c.height, [](int x, int) { return Rgb{x % 256, 0, 0}; });
        ASSERT_FALSE(path.empty());
        lastTextureNumber = 2;
        // The counter was reset to 2, so a picture that loads gets number 3.
        EXPECT_EQ(loadTexture(path.c_str()), c.loads ? 3 : 0);
        if (!c.loads) {
            const std::string line = "picture too large (" + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                     ", limit 8192): ";
            EXPECT_EQ(std::string(console.lines[0].text).substr(0, line.size()), line);
        }
    }
}

TEST_F(TextureTest, HugeAnnouncedSizeTakesNoMemory) {
    // The copy announces 65500 x 65500 pixels, nearly 13 GB at 3 bytes each, while its data is
    // still that of the 48 x 32 picture. The size must therefore be refused from the header alone.
    const std::string huge = writeResizedHeaderCopy(split, "huge.jpg", 65500, 65500);
    // Starts at a value loadTexture is not expected to return, so the 0 checked below must come
    // from the call.
    int32_t number = -1;
    const int64_t peak = allocationPeakOf([&] { number = loadTexture(huge.c_str()); });
    EXPECT_EQ(number, 0);
    // Where allocations cannot be measured, the refusal is still checked, but not the limit of 1
    // MiB.
    if (allocationPeakAvailable()) {
        EXPECT_LT(peak, 1 << 20);
    }
}
