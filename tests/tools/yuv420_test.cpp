// The capture's conversion of OpenGL's frames into the video encoder's YUV.
#include "tools/h7/capture/yuv420.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Yuv {
    int y, cb, cr;
};

// A 2 x 2 frame of one colour, converted; the fourth byte of a pixel is not
// the picture's.
Yuv convertPlain(unsigned char r, unsigned char g, unsigned char b) {
    const std::vector<unsigned char> rgba = {r, g, b, 255, r, g, b, 0, r, g, b, 17, r, g, b, 255};
    std::vector<unsigned char> yuv(yuv420Bytes(2, 2));
    convertToYuv420(rgba.data(), 2, 2, yuv.data());
    return {yuv[0], yuv[4], yuv[5]};
}

TEST(Yuv420, ColoursTakeTheStudioRangeValuesOfBt601) {
    struct Case {
        const char* name;
        unsigned char r, g, b;
        Yuv expected;
    };
    for (const Case& c : {Case{"black", 0, 0, 0, {16, 128, 128}},
                          Case{"white", 255, 255, 255, {235, 128, 128}},
                          Case{"grey", 128, 128, 128, {126, 128, 128}},
                          Case{"red", 255, 0, 0, {81, 90, 240}},
                          Case{"green", 0, 255, 0, {145, 54, 34}},
                          Case{"blue", 0, 0, 255, {41, 240, 110}},
                          Case{"yellow", 255, 255, 0, {210, 16, 146}}}) {
        SCOPED_TRACE(c.name);
        const Yuv yuv = convertPlain(c.r, c.g, c.b);
        EXPECT_EQ(yuv.y, c.expected.y);
        EXPECT_EQ(yuv.cb, c.expected.cb);
        EXPECT_EQ(yuv.cr, c.expected.cr);
    }
}

// A 4 x 4 frame given bottom row first: the Y plane starts with the picture's
// top row, and each chroma sample is the mean of its own 2 x 2 pixels.
TEST(Yuv420, PlanesStartAtTheTopAndChromaAveragesEachBlock) {
    constexpr int size = 4;
    std::vector<unsigned char> rgba(size * size * 4, 0);
    auto set = [&](int x, int top, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char* pixel = &rgba[(size_t(size - 1 - top) * size + size_t(x)) * 4];
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
    };
    set(0, 0, 255, 255, 255);  // the top left pixel white
    set(2, 2, 0, 0, 255);      // the lower right block all blue
    set(3, 2, 0, 0, 255);
    set(2, 3, 0, 0, 255);
    set(3, 3, 0, 0, 255);
    std::vector<unsigned char> yuv(yuv420Bytes(size, size));
    ASSERT_EQ(yuv.size(), 24u);
    convertToYuv420(rgba.data(), size, size, yuv.data());
    const unsigned char* luma = yuv.data();
    const unsigned char* cb = luma + size * size;
    const unsigned char* cr = cb + 4;
    EXPECT_EQ(luma[0], 235) << "the top left pixel";
    EXPECT_EQ(luma[size * size - 1], 41) << "the bottom right pixel";
    EXPECT_EQ(luma[size * (size - 1)], 16) << "the bottom left pixel";
    EXPECT_EQ(cb[0], 128) << "white among black keeps no colour";
    EXPECT_EQ(cr[0], 128);
    EXPECT_EQ(cb[3], 240) << "the blue block";
    EXPECT_EQ(cr[3], 110);
    EXPECT_EQ(cb[1], 128) << "the black blocks";
    EXPECT_EQ(cb[2], 128);
}

// Half a block of blue: the chroma halfway between black's and blue's.
TEST(Yuv420, AHalfBlueBlockHasHalfTheColour) {
    const std::vector<unsigned char> rgba = {0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0};
    std::vector<unsigned char> yuv(yuv420Bytes(2, 2));
    convertToYuv420(rgba.data(), 2, 2, yuv.data());
    EXPECT_EQ(yuv[4], 184);
    EXPECT_EQ(yuv[5], 119);
}

// A wide frame is converted many pixels at a time; this width leaves a
// remainder for any vector length. Made of 2 x 2 blocks of one random colour
// each, under random fourth bytes, every block must come out as it does alone.
TEST(Yuv420, AWideFrameConvertsEachBlockAsAlone) {
    constexpr int width = 2 * 37, height = 6;
    std::mt19937 random(7);
    auto randomByte = [&] { return static_cast<unsigned char>(random() & 0xff); };
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    std::vector<Yuv> expected;
    for (int blockTop = 0; blockTop < height; blockTop += 2) {
        for (int blockLeft = 0; blockLeft < width; blockLeft += 2) {
            const unsigned char r = randomByte(), g = randomByte(), b = randomByte();
            expected.push_back(convertPlain(r, g, b));
            for (int top = blockTop; top < blockTop + 2; ++top) {
                for (int x = blockLeft; x < blockLeft + 2; ++x) {
                    unsigned char* pixel = &rgba[(size_t(height - 1 - top) * width + size_t(x)) * 4];
                    pixel[0] = r;
                    pixel[1] = g;
                    pixel[2] = b;
                    pixel[3] = randomByte();
                }
            }
        }
    }
    std::vector<unsigned char> yuv(yuv420Bytes(width, height));
    convertToYuv420(rgba.data(), width, height, yuv.data());
    const unsigned char* cb = yuv.data() + width * height;
    const unsigned char* cr = cb + (width / 2) * (height / 2);
    for (int top = 0; top < height; ++top) {
        for (int x = 0; x < width; ++x) {
            const size_t block = size_t(top / 2) * (width / 2) + size_t(x / 2);
            ASSERT_EQ(yuv[size_t(top) * width + size_t(x)], expected[block].y) << "luma at " << x << ", " << top;
            ASSERT_EQ(cb[block], expected[block].cb) << "Cb of block " << block;
            ASSERT_EQ(cr[block], expected[block].cr) << "Cr of block " << block;
        }
    }
}

}  // namespace
