// h7 check: every problem of a scene script as FILE:LINE: message.
#include "support/gl_test.h"
#include "support/jpeg_fixture.h"
#include "support/mp3_fixture.h"
#include "support/world_files.h"
#include "tools/h7_run.h"
#include "world/world_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A presentation directory with a world of one camera, a picture, a world
// whose file is damaged and a file that is no JPEG.
std::string checkDirectory(const std::string& name) {
    const std::string dir = makeDataDirectory(name);
    WorldWriter world;
    world.objectCount(1).cameraCount(1).newBody().vertices({{1, 0, 0}});
    world.newCamera().cameraEye(Transform{{}, 0.0f, {0, 0, 5}, {}}).cameraCenter(Transform{});
    fs::copy_file(saveWorld(world, name + "-one.wld"), dir + "/data/one.wld");
    WorldWriter damaged;
    damaged.objectCount(1).newBody().id(worldformat::bodyVertices).int32(1000);
    fs::copy_file(saveWorld(damaged, name + "-cut.wld"), dir + "/data/cut.wld");
    fs::copy_file(writeJpeg(name + "-grey.jpg", 8, 8, [](int, int) { return Rgb{128, 128, 128}; }),
                  dir + "/data/grey.jpg");
    writeText(dir + "/data/fake.jpg", "not a picture");
    return dir;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST(H7Check, ASoundScriptPassesSilently) {
    const std::string dir = checkDirectory("good");
    writeText(dir + "/data/errortest.qms",
              "# a comment\n"
              "createScene 0 data/one.wld\n"
              "loadImage 0 data/grey.jpg\n"
              "createColorRGB 0 : 255 128 0\n"
              "\n"
              "configureTag 0 10 : 1 1 1\n"
              "cameraLens 1 2 3 4\n"
              "useCamera 0 0 1.0\n"
              "playScene 0 0 10\n"
              "  drawPicture 0 2 4\n"
              "drawLineSpektakel 0 5 200 0 0.5\n");
    const H7Result result = runH7("check", dir);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
}

TEST(H7Check, ReportsEveryProblemWithItsLine) {
    const std::string dir = checkDirectory("bad");
    writeText(dir + "/bad.qms",
              "createScene 0 data/one.wld\n"      // 1
              "createScene 1 data/missing.wld\n"  // 2
              "createScene 2 data/cut.wld\n"      // 3
              "loadImage 0 data/fake.jpg\n"       // 4
              "loadImage 1 data/gone.jpg\n"       // 5
              "createColorRGB 0 : 1 2 3\n"        // 6
              "# fine so far\n"                   // 7
              "playScene 5 0 10\n"                // 8
              "useCamera 0 2 5\n"                 // 9
              "drawPicture 1 4\n"                 // 10
              "blurScene 4 20 10\n"               // 11
              "colorScreen 1 1.0 0 5\n"           // 12
              "fadeScene 0 1 2\n"                 // 13
              "clearColor 190 0 0 0\n"            // 14
              "useCamera 1 0 3\n"                 // 15
              "drawFullscreenPicture 2 0 1\n"    // 16
              "resetAnim 3 20\n"                  // 17
              "useCamera 3 0 30\n"                // 18
              "createScene 3 data/one.wld\n");    // 19
    const H7Result result = runH7("check bad.qms", dir);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> expected = {
        "bad.qms:2: world file data/missing.wld: No such file or directory",
        "bad.qms:3: world file damaged: data/cut.wld: ",
        "bad.qms:4: image file data/fake.jpg is not a readable JPEG",
        "bad.qms:5: image file data/gone.jpg: No such file or directory",
        "bad.qms:8: world 5 is not declared (the script declares 4 worlds); the line is ignored",
        "bad.qms:9: world 0 has no camera 2 (it has 1)",
        "bad.qms:10: drawPicture needs 3 values (\"%i %f %f\"), the line gives 2; the line is ignored",
        "bad.qms:11: the event never runs: it ends (10 s) no later than it starts (20 s)",
        "bad.qms:12: colour 1 is not declared (the script declares 1 colours); the line is ignored",
        "bad.qms:13: unknown keyword 'fadeScene'; the line is ignored",
        "bad.qms:14: the event never runs: it starts at 190 s, after the presentation ends at 186 s",
        "bad.qms:15: world 1 has no camera 0: its file did not load",
        "bad.qms:16: image 2 is not declared (the script declares 2 images); the line is ignored",
        "bad.qms:18: world 3 has no camera 0 yet: its createScene line comes later",
    };
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), expected.size()) << result.out;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, expected[i].size()), expected[i]);
}

TEST(H7Check, WarnsAboutEachNameFoundOnlyAsWindowsFindsIt) {
    const std::string dir = makeDataDirectory("windows");
    WorldWriter world;
    world.materialCount(1).newMaterial().diffuseMap().mapFileName("data\\maps\\grey.jpg");
    fs::create_directories(dir + "/data/Worlds");
    fs::copy_file(saveWorld(world, "windows-one.wld"), dir + "/data/Worlds/One.WLD");
    const std::string grey = writeJpeg("windows-grey.jpg", 8, 8, [](int, int) { return Rgb{128, 128, 128}; });
    for (const char* copy : {"/data/Maps/Grey.jpg", "/data/grey.jpg", "/data/both/Same.jpg", "/data/both/SAME.jpg",
                             "/data/FONT.JPG", "/data/licht.jpg"}) {
        fs::create_directories(fs::path(dir + copy).parent_path());
        fs::copy_file(grey, dir + copy);
    }
    // A byte-order mark and CR-only line ends: the line numbers still hold.
    writeText(dir + "/data/ErrorTest.qms",
              "\xEF\xBB\xBF# made on Windows\r"
              "createScene 0 data\\worlds\\one.wld\r"                    // 2
              "loadImage 0 DATA/GREY.JPG\r"                                // 3
              "loadMaskedImage 1 data/grey.jpg data/both/same.jpg\r"       // 4
              "loadImage 2 data/licht.jpg\r");                            // 5
    const H7Result result = runH7("check", dir);
    EXPECT_EQ(result.status, 0) << "warnings alone are no problem";
    const std::string script = "data/ErrorTest.qms";
    const std::string onlyAsWindows = " is found only as Windows finds it; the file is ";
    EXPECT_EQ(linesOf(result.out),
              (std::vector<std::string>{
                  script + ": warning: scene script data/errortest.qms" + onlyAsWindows + script,
                  script + ": warning: player file data/font.jpg" + onlyAsWindows + "data/FONT.JPG",
                  script + ":2: warning: world file data\\worlds\\one.wld" + onlyAsWindows + "data/Worlds/One.WLD",
                  script + ":2: warning: world data\\worlds\\one.wld: map image data\\maps\\grey.jpg" + onlyAsWindows +
                      "data/Maps/Grey.jpg",
                  script + ":3: warning: image file DATA/GREY.JPG" + onlyAsWindows + "data/grey.jpg",
                  script + ":4: warning: image file data/both/same.jpg is found only as Windows finds it, with a choice "
                           "of letter case (data/both/SAME.jpg, data/both/Same.jpg); the player takes data/both/SAME.jpg",
              }))
        << result.out;
}

TEST(H7Check, ALineLongerThanAReadIsReportedAtItsLine) {
    const std::string dir = checkDirectory("long");
    std::string fits(99, ' ');
    fits.replace(0, 15, "playScene 0 1 2");
    std::string tooLong = fits + "resetAnim 0 3";
    writeText(dir + "/long.qms",
              "createScene 0 data/one.wld\r\n" + fits + "\r\n" + tooLong + "\r\nplayScene 0 1 2\r\n");
    const H7Result result = runH7("check long.qms", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "long.qms:3: the line is longer than 99 characters; its rest is read as a line of its own\n");
}

TEST(H7Check, APictureLargerThanThePlayerLoadsIsReported) {
    const std::string dir = makeDataDirectory("huge");
    const std::string small = writeJpeg("huge-small", 8, 8, [](int, int) { return Rgb{128, 128, 128}; });
    fs::copy_file(writeResizedHeaderCopy(small, "huge.jpg", 9000, 8), dir + "/data/huge.jpg");
    writeText(dir + "/huge.qms", "loadImage 0 data/huge.jpg\n");
    const H7Result result = runH7("check huge.qms", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "huge.qms:1: image file data/huge.jpg is 9000 x 8 pixels, larger than the 8192 the player "
                          "loads\n");
}

TEST(H7Check, AMissingScriptFailsNamingIt) {
    const std::string dir = makeDataDirectory("none");
    const H7Result result = runH7("check", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot open scene script data/errortest.qms"), std::string::npos) << result.err;
}

TEST(H7Check, ValuesThePlayerClampsOrCannotHoldAreReported) {
    const std::string dir = makeDataDirectory("values");
    writeText(dir + "/values.qms",
              "blurScene 2000000000 1 2\n"
              "blurScene 64 1 2\n"
              "createScene 4294967296 data/none.h7w\n");
    const H7Result result = runH7("check values.qms", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "values.qms:1: blurScene draws 0 to 64 layers; 2000000000 is clamped\n"
              "values.qms:3: createScene: value 1 does not fit in 32 bits; the line is ignored\n");
}

TEST(H7Check, ADirectoryAsTheScriptFailsLikeAMissingOne) {
    const std::string dir = makeDataDirectory("folder");
    fs::create_directories(dir + "/folder.qms");
    const H7Result result = runH7("check folder.qms", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot open scene script folder.qms: not a regular file"), std::string::npos)
        << result.err;
}

}  // namespace
