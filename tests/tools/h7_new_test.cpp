// h7 new: a presentation that plays at once, checked clean and captured.
#include "support/gl_test.h"
#include "support/mp3_fixture.h"
#include "support/scaled_picture.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// How many pixels of the frame differ clearly from its corner, the background.
int pixelsApartFromTheBackground(const std::string& ppm) {
    std::string error;
    const RgbPicture frame = readPpm(ppm, error);
    EXPECT_EQ(frame.width, 640) << error;
    if (frame.width != 640) return 0;
    const unsigned char* corner = frame.rgb.data();
    int apart = 0;
    for (size_t at = 0; at + 2 < frame.rgb.size(); at += 3) {
        int difference = 0;
        for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(frame.rgb[at + c] - corner[c]));
        apart += difference > 40;
    }
    return apart;
}

TEST(H7New, APresentationThatChecksCleanAndShowsItsWorld) {
    const std::string dir = testDirectory() + "starter";
    const H7Result made = runH7("new '" + dir + "'");
    ASSERT_EQ(made.status, 0) << made.err;
    for (const char* file : {"errortest.qms", "1.mp3", "font.jpg", "licht.jpg", "worlds/starter.h7w"})
        EXPECT_TRUE(fs::is_regular_file(dir + "/data/" + file)) << file;
    EXPECT_FALSE(fs::exists(dir + "/data/worlds/starter.obj")) << "the model it was imported from is gone";

    const H7Result check = runH7("check", dir);
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, "data/errortest.qms: 1 worlds, 0 images, 4 events; the show ends at 16 s\n");
    const std::string script = readText(dir + "/data/errortest.qms");
    EXPECT_NE(script.find("\nendShow 16.000\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\ntempo 120 4\n"), std::string::npos) << script;

    const H7Result capture = runH7("capture --fps 10 --at 1000 --frames shots", dir);
    ASSERT_EQ(capture.status, 0) << capture.err;
    EXPECT_GT(pixelsApartFromTheBackground(dir + "/shots/0001000.ppm"), 640 * 480 / 10) << "the cube fills the view";

    const H7Result again = runH7("new '" + dir + "'");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("already holds a presentation"), std::string::npos) << again.err;
}

TEST(H7New, TheGivenMusicAndModelAreTaken) {
    const std::string dir = testDirectory() + "given";
    const std::string music = testDirectory() + "tune.mp3";
    ASSERT_TRUE(writeToneMp3(music, 2.0));
    writeText(testDirectory() + "ship.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const H7Result made = runH7("new '" + dir + "' --music '" + music + "' --model '" + testDirectory() + "ship.obj'");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(readText(dir + "/data/1.mp3"), readText(music));
    EXPECT_TRUE(fs::is_regular_file(dir + "/data/worlds/ship.h7w"));
    const H7Result check = runH7("check", dir);
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("the show ends at 2"), std::string::npos) << "as long as the music: " << check.out;

    writeText(testDirectory() + "words.mp3", "no music");
    EXPECT_EQ(runH7("new '" + testDirectory() + "other' --music '" + testDirectory() + "words.mp3'").status, 1);
    EXPECT_EQ(runH7("new").status, 2);
}

}  // namespace
