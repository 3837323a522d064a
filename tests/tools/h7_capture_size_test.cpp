// h7 capture --size: the presentation at other sizes, the 4:3 picture
// centred between black bars and everything in it scaled with its height.
#include "support/gl_test.h"
#include "support/jpeg_fixture.h"
#include "support/mp3_fixture.h"
#include "support/scaled_picture.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

RgbPicture readFrame(const std::string& path) {
    std::string error;
    RgbPicture picture = readPpm(path, error);
    EXPECT_TRUE(error.empty()) << error;
    return picture;
}

// The sample presentation at two and three times 640 x 480, box-filtered down,
// against its 640 x 480 frames: a flash ring with interlace lines and
// spectacle lines (0.5 s), a flash ring alone (31.5 s), the blur (56.5 s) and
// the spectacle circles with interlace and lines (99.75 s).
TEST(H7CaptureSize, LargerFramesBoxFilterToThe640By480Frame) {
    const fs::path root = HELIX7_SOURCE_DIR;
    if (!fs::exists(root / "data/errortest.qms")) GTEST_SKIP() << "no sample presentation in " << root;
    const std::string shots = testDirectory() + "sizes/";
    const char* const times = "500,31500,56300,99700";
    for (const char* size : {"640x480", "1280x960", "1920x1440"}) {
        const H7Result result = runH7(std::string("capture --fps 4 --at ") + times + " --size " + size +
                                          " --frames '" + shots + size + "'", root.string());
        ASSERT_EQ(result.status, 0) << result.err;
    }
    for (const std::string& name : fileNames(shots + "640x480")) {
        const RgbPicture composed = readFrame(shots + "640x480/" + name);
        for (int factor : {2, 3}) {
            const std::string size = std::to_string(640 * factor) + "x" + std::to_string(480 * factor);
            SCOPED_TRACE(name + " at " + size);
            const RgbPicture large = readFrame(shots + size + "/" + name);
            ASSERT_EQ(large.width, 640 * factor);
            const PictureDifference difference =
                comparePictures(boxFilterDown(large, 0, 0, 640, 480, factor), composed);
            std::printf("%s at %s: %s\n", name.c_str(), size.c_str(), describe(difference).c_str());
            EXPECT_LT(difference.meanBlockDifference, 4.0) << describe(difference);
            EXPECT_LT(difference.largestBlockDifference, 40.0) << describe(difference);
        }
    }
}

// A red picture over yellow spectacle lines that run far past the view: at a
// 16:9 size the lines stop at the picture's edge and the bars stay black.
TEST(H7CaptureSize, ASixteenByNineSizePillarboxesThePicture) {
    const std::string dir = makeDataDirectory("pillarbox");
    const std::string red = writeJpeg("pillarbox-red.jpg", 64, 64, [](int, int) { return Rgb{230, 20, 20}; });
    fs::copy_file(red, dir + "/data/red.jpg");
    writeText(dir + "/data/errortest.qms",
              "createColorRGB 0 : 255 200 0\n"
              "loadImage 0 data/red.jpg\n"
              "drawFullscreenPicture 0 1 2\n"
              "drawLineSpektakel 0 3 60 0 1.0\n");
    const H7Result result = runH7("capture --size 1280x720 --fps 4 --at 1500 --frames shots", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbPicture frame = readFrame(dir + "/shots/0001500.ppm");
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);
    // The picture is 960 x 720 from column 160.
    long barSum = 0, yellowInPicture = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const unsigned char* p = &frame.rgb[(size_t(y) * 1280 + size_t(x)) * 3];
            if (x < 160 || x >= 1120) barSum += p[0] + p[1] + p[2];
            else yellowInPicture += p[1] > 150;
        }
    EXPECT_EQ(barSum, 0) << "the bars are black";
    EXPECT_GT(yellowInPicture, 1000) << "the lines are drawn in the picture";
}

TEST(H7CaptureSize, TheVideoHasTheSize) {
    const std::string dir = makeDataDirectory("sized-video");
    writeText(dir + "/data/errortest.qms", "clearColor 0 1 1 1\n");
    const H7Result result = runH7("capture --size 1280x720 --fps 10 --to 300 --video clip.mp4", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string report = testDirectory() + "sized-probe.txt";
    ASSERT_EQ(std::system(("ffprobe -v error -show_entries stream=width,height -of compact=p=0 '" + dir +
                           "/clip.mp4' > '" + report + "'")
                              .c_str()),
              0);
    EXPECT_EQ(readText(report), "width=1280|height=720\n");
}

TEST(H7CaptureSize, SizesItCannotRenderAreRefused) {
    const std::string dir = makeDataDirectory("bad-size");
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (Case c : {Case{"--size 640", "h7: bad size '640': expected WIDTHxHEIGHT, for example 1920x1080\n"},
                   Case{"--size 8000x4320", "h7: size 8000x4320 out of range: from 320x240 to 7680x4320\n"},
                   Case{"--size 641x480 --video clip.mp4", "h7: a video needs an even width and height (--size)\n"}}) {
        SCOPED_TRACE(c.arguments);
        const H7Result result = runH7(std::string("capture ") + c.arguments, dir);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), c.message);
    }
}

}  // namespace
