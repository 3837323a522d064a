#include "platform/jpeg.h"

#include "support/gl_test.h"
#include "support/jpeg_fixture.h"

#include <vector>

namespace {

Rgb at(const std::vector<unsigned char>& rgb, int width, int x, int row) {
    const size_t i = (size_t(row) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

}  // namespace

TEST(Jpeg, DecodesBottomRowFirst) {
    // Top half red, bottom half blue, as a viewer sees the file.
    const std::string path =
        writeJpeg("split", 24, 16, [](int, int y) { return y < 8 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
    ASSERT_FALSE(path.empty()) << "cjpeg is needed to make the fixture";

    platform::JpegHeader header = platform::readJpegHeader(path.c_str());
    EXPECT_EQ(header.width, 24);
    EXPECT_EQ(header.height, 16);
    EXPECT_EQ(header.channels, 3);

    std::vector<unsigned char> rgb(24 * 16 * 3);
    ASSERT_TRUE(platform::decodeJpeg(path.c_str(), rgb.data(), 24, 16));
    EXPECT_TRUE(near(at(rgb, 24, 5, 0), {0, 0, 255}, 8));
    EXPECT_TRUE(near(at(rgb, 24, 5, 15), {255, 0, 0}, 8));
}

TEST(Jpeg, GreyBecomesGreyRgb) {
    const std::string path =
        writeJpeg("grey", 16, 16, [](int x, int) { return x < 8 ? Rgb{40, 40, 40} : Rgb{200, 200, 200}; }, true);
    ASSERT_FALSE(path.empty());
    platform::JpegHeader header = platform::readJpegHeader(path.c_str());
    EXPECT_EQ(header.channels, 1);
    std::vector<unsigned char> rgb(16 * 16 * 3);
    ASSERT_TRUE(platform::decodeJpeg(path.c_str(), rgb.data(), 16, 16));
    EXPECT_TRUE(near(at(rgb, 16, 2, 3), {40, 40, 40}, 4));
    EXPECT_TRUE(near(at(rgb, 16, 13, 3), {200, 200, 200}, 4));
}

TEST(Jpeg, UnreadableFilesHaveHeightZero) {
    const std::string path = writeJpeg("whole", 64, 64, [](int x, int y) { return Rgb{x * 4, y * 4, 90}; });
    ASSERT_FALSE(path.empty());
    for (const std::string& bad : {std::string("/nonexistent/picture.jpg"), writeTruncatedCopy(path, "head.jpg", 10),
                                   writeTruncatedCopy(path, "empty.jpg", 0)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(platform::readJpegHeader(bad.c_str()).height, 0);
    }
}

TEST(Jpeg, TruncatedDataFailsTheDecode) {
    const std::string path = writeJpeg("long", 64, 64, [](int x, int y) { return Rgb{x * 4, y * 4, (x * y) % 256}; });
    ASSERT_FALSE(path.empty());
    const std::string cut = writeTruncatedCopy(path, "cut.jpg", 900);
    platform::JpegHeader header = platform::readJpegHeader(cut.c_str());
    ASSERT_EQ(header.height, 64) << "the header survives the cut";
    std::vector<unsigned char> rgb(64 * 64 * 3);
    EXPECT_FALSE(platform::decodeJpeg(cut.c_str(), rgb.data(), 64, 64));
}
