// The sample presentation drawn by the system's OpenGL and by the engine's
// OpenGL 1.1 layer on an ES 2.0 context, frame against frame.
#include "support/scaled_picture.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every 6 s from 3 s: each part of the show, its effects and its worlds;
// and two flashes, whose ring, a line 90 pixels wide, reaches past the view.
std::string comparedTimes() {
    std::string times = "500,111500";
    for (int i = 0; i < 30; ++i) times += "," + std::to_string(3000 + i * 6000);
    return times;
}

TEST(Gles2Frames, TheSampleShowThroughTheLayerMatchesTheSystemOpenGl) {
    const fs::path root = HELIX7_SOURCE_DIR;
    if (!fs::exists(root / "data/errortest.qms")) GTEST_SKIP() << "no sample presentation in " << root;
    const std::string shots = testDirectory() + "renderers/";
    for (const char* renderer : {"gl", "es2"}) {
        const H7Result result = runH7(std::string("capture --renderer ") + renderer + " --at " + comparedTimes() +
                                          " --frames '" + shots + renderer + "'",
                                      root.string());
        ASSERT_EQ(result.status, 0) << renderer << ": " << result.err;
    }
    const auto names = fileNames(shots + "gl");
    ASSERT_EQ(names.size(), 32u);
    ASSERT_EQ(fileNames(shots + "es2"), names);
    for (const std::string& name : names) {
        std::string error;
        const RgbPicture system = readPpm(shots + "gl/" + name, error);
        const RgbPicture layer = readPpm(shots + "es2/" + name, error);
        ASSERT_TRUE(error.empty()) << name << ": " << error;
        const PictureDifference d = comparePictures(system, layer);
        const double mean = (d.meanAbsolute[0] + d.meanAbsolute[1] + d.meanAbsolute[2]) / 3.0;
        std::printf("%s  %6.3f %% off by more than 16, mean difference %.3f\n", name.c_str(), d.shareOver16 * 100.0,
                    mean);
        // The layer draws as the system's OpenGL but where an edge passes a
        // pixel's centre closer than rounding tells apart: a few pixels a frame.
        EXPECT_LE(d.shareOver16, 0.001) << name << ": " << describe(d);
        EXPECT_LE(mean, 0.5) << name << ": " << describe(d);
    }
}

}  // namespace
