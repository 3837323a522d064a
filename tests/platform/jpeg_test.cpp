#include "platform/jpeg.h"

#include "support/gl_test.h"
#include "support/jpeg_fixture.h"

#include <filesystem>
#include <ostream>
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
    for (const std::string& bad : {std::string("/nonexistent/picture.jpg"), std::string("/tmp"),
                                   writeTruncatedCopy(path, "head.jpg", 10), writeTruncatedCopy(path, "empty.jpg", 0)}) {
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

// Where the data ends decides: a file that lacks only its end-of-image marker
// decodes to the same pixels as the whole file; one cut inside a scan fails.
struct EndCase {
    const char* name;
    const char* cjpegOptions;
    long bytesCut;  // from the end of the file
    bool decodes;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class JpegEnd : public ::testing::TestWithParam<EndCase> {};

// The Windows Imaging Component refuses a progressive picture that lacks only
// its end marker, which libjpeg-turbo shows.
#ifdef _WIN32
constexpr bool progressiveWithoutEndMarkerDecodes = false;
#else
constexpr bool progressiveWithoutEndMarkerDecodes = true;
#endif

TEST_P(JpegEnd, DecodesOnlyWhenEveryRowDecoded) {
    const EndCase& c = GetParam();
    const std::string whole = writeJpeg(std::string(c.name) + "-whole", 64, 64,
                                        [](int x, int y) { return Rgb{x * 4, y * 4, (x * y) % 256}; }, false,
                                        c.cjpegOptions);
    ASSERT_FALSE(whole.empty());
    const long size = long(std::filesystem::file_size(whole));
    const std::string cut = writeTruncatedCopy(whole, std::string(c.name) + ".jpg", size - c.bytesCut);
    std::vector<unsigned char> expected(64 * 64 * 3), actual(64 * 64 * 3);
    ASSERT_TRUE(platform::decodeJpeg(whole.c_str(), expected.data(), 64, 64));
    EXPECT_EQ(platform::decodeJpeg(cut.c_str(), actual.data(), 64, 64), c.decodes);
    if (c.decodes) {
        EXPECT_EQ(actual, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegEnd,
    ::testing::Values(EndCase{"BaselineWithoutEndMarker", "", 2, true},
                      EndCase{"ProgressiveWithoutEndMarker", "-progressive", 2, progressiveWithoutEndMarkerDecodes},
                      EndCase{"BaselineCutInsideItsScan", "", 40, false},
                      EndCase{"ProgressiveCutInsideItsLastScan", "-progressive", 40, false},
                      // Arithmetic coding reads past the end of a scan without a
                      // warning, so a cut there cannot be told from a missing marker.
                      EndCase{"ArithmeticWithoutEndMarker", "-arithmetic", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A header may announce any size up to 65500 x 65500; beyond the limit the
// decoder stops before it writes a row (the buffer here holds one pixel).
TEST(Jpeg, AnnouncedSizeBeyondTheLimitIsNotDecoded) {
    const std::string small = writeJpeg("small", 8, 8, [](int, int) { return Rgb{10, 20, 30}; });
    ASSERT_FALSE(small.empty());
    const std::string huge = writeResizedHeaderCopy(small, "huge.jpg", 65500, 65500);
    const platform::JpegHeader header = platform::readJpegHeader(huge.c_str());
    ASSERT_EQ(header.width, 65500);
    EXPECT_FALSE(header.withinLimit());
    std::vector<unsigned char> pixel(3);
    EXPECT_FALSE(platform::decodeJpeg(huge.c_str(), pixel.data(), 65500, 65500));
}
