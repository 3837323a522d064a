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

// The player's fixed files: the soundtrack, the font sheet, the light picture.
void writePlayerFiles(const std::string& dir) {
    // The tone lasts only half a second, yet a script without endShow is still expected to end at
    // 186 s, so the length of this file does not set the end of the show.
    EXPECT_TRUE(writeToneMp3(dir + "/data/1.mp3", 0.5));
    // writeJpeg leaves the picture in the test process's directory and returns its path, and the
    // copy puts it where the player looks. overwrite_existing matters because copy_file throws on
    // a target that is already there, and one test fills the same directory name once per case.
    for (const char* picture : {"font.jpg", "licht.jpg"})
        fs::copy_file(writeJpeg(std::string(picture), 8, 8, [](int, int) { return Rgb{200, 200, 200}; }),
                      dir + "/data/" + picture, fs::copy_options::overwrite_existing);
}

// A presentation directory with a world of one camera, a picture, a world
// whose file is damaged, a file that is no JPEG and the player's fixed files.
std::string checkDirectory(const std::string& name) {
    // The name also prefixes the fixture files written below, so two tests in one process do not
    // share a world or a picture.
    const std::string dir = makeDataDirectory(name);
    writePlayerFiles(dir);
    // One object and one camera make camera 0 the only valid index. A script that asks for camera
    // 2 of this world gets "has no camera 2 (it has 1)".
    WorldWriter world;
    world.objectCount(1).cameraCount(1).newBody().vertices({{1, 0, 0}});
    world.newCamera().cameraEye(Transform{{}, 0.0f, {0, 0, 5}, {}}).cameraCenter(Transform{});
    fs::copy_file(saveWorld(world, name + "-one.wld"), dir + "/data/one.wld");
    WorldWriter damaged;
    // The vertex chunk announces 1000 and the file ends there, so the world can be opened but not
    // read to its end. That sets it apart from a missing file, which has a message of its own.
    damaged.objectCount(1).newBody().id(worldformat::bodyVertices).int32(1000);
    fs::copy_file(saveWorld(damaged, name + "-cut.wld"), dir + "/data/cut.wld");
    fs::copy_file(writeJpeg(name + "-grey.jpg", 8, 8, [](int, int) { return Rgb{128, 128, 128}; }),
                  dir + "/data/grey.jpg");
    // The file exists but holds plain text, which leads to "is not a readable JPEG" rather than
    // "No such file or directory".
    writeText(dir + "/data/fake.jpg", "not a picture");
    return dir;
}

// getline drops the line end and yields no empty string after a final newline, so the size of the
// result is the number of messages. An empty line in the middle is kept as an empty string and
// would show up as a difference.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST(H7Check, ASoundScriptEndsWithItsSummary) {
    const std::string dir = checkDirectory("good");
    // The comment, the blank line and the indented drawPicture are there to pass without a
    // message. The lens line stands before the first useCamera, which is no problem either.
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
    // The whole output is compared, so a single warning would fail the test. With no endShow line
    // the end is 186 s.
    EXPECT_EQ(result.out, "data/errortest.qms: 1 worlds, 1 images, 5 events; the show ends at 186 s\n");
    EXPECT_EQ(result.err, "");
    // endShow moves the end from 186 s to 42.5 s and is not counted as an event itself: the one
    // event is clearColor.
    writeText(dir + "/data/errortest.qms", "endShow 42.5\nclearColor 0 0 0 0\n");
    EXPECT_EQ(runH7("check", dir).out, "data/errortest.qms: 0 worlds, 0 images, 1 events; the show ends at 42.5 s\n");
}

// The soundtrack must decode, the font sheet and the light picture must load:
// the player plays on without them, silent or with no console and no sun.
TEST(H7Check, ThePlayersFixedFilesAreChecked) {
    // spoil is a plain function pointer, so the lambdas in the table must not capture anything;
    // what they need comes in through dir.
    struct Case {
        const char* name;
        void (*spoil)(const std::string& dir);
        const char* problem;
    };
    // These messages carry the script's name but no line number, since no script line asks for the
    // files. An empty soundtrack, a missing one and one with other content each have their own
    // reason in the text.
    const Case cases[] = {
        {"empty soundtrack", [](const std::string& dir) { writeText(dir + "/data/1.mp3", ""); },
         "data/errortest.qms: soundtrack data/1.mp3 is not an MP3 the player can play (the file is empty); the show "
         "would play in silence"},
        {"no soundtrack", [](const std::string& dir) { fs::remove(dir + "/data/1.mp3"); },
         "data/errortest.qms: soundtrack data/1.mp3: No such file or directory; the show would play in silence"},
        {"words for a soundtrack", [](const std::string& dir) { writeText(dir + "/data/1.mp3", "no music here"); },
         "data/errortest.qms: soundtrack data/1.mp3 is not an MP3 the player can play (Unknown file format); the "
         "show would play in silence"},
        {"no font sheet", [](const std::string& dir) { fs::remove(dir + "/data/font.jpg"); },
         "data/errortest.qms: font sheet data/font.jpg: No such file or directory"},
        {"light picture no JPEG", [](const std::string& dir) { writeText(dir + "/data/licht.jpg", "text"); },
         "data/errortest.qms: light picture data/licht.jpg is not a readable JPEG"},
    };
    // The cases reuse one directory name, so the player's files are written anew before each
    // spoil. Spoiling must come last: otherwise writePlayerFiles would repair the file, and the
    // check would find nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = makeDataDirectory("fixed");
        writePlayerFiles(dir);
        writeText(dir + "/data/errortest.qms", "clearColor 0 0 0 0\n");
        c.spoil(dir);
        const H7Result result = runH7("check", dir);
        EXPECT_EQ(result.status, 1);
        // Equality with the one message also shows that a run with a problem prints no summary
        // line after it.
        EXPECT_EQ(result.out, std::string(c.problem) + "\n");
    }
}

TEST(H7Check, ReportsEveryProblemWithItsLine) {
    const std::string dir = checkDirectory("bad");
    // The numbers at the right are the line numbers in the expected messages; inserting a line
    // here shifts every message after it. Declarations count even if their file fails to load or
    // they come later: createScene 0 to 3 make 4 worlds, and the two failed pictures make 2
    // images. So world 5 and image 2 are undeclared, while world 1 is declared but has no cameras.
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
    // This must be an ASSERT: the loop below indexes lines by the size of expected and would run
    // past the end if messages were missing.
    ASSERT_EQ(lines.size(), expected.size()) << result.out;
    // Cutting the line to the length of the expected text makes this a prefix comparison. An
    // output line shorter than that still fails.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, expected[i].size()), expected[i]);
}

// The test needs a file system that tells letter case apart: data/both gets Same.jpg and SAME.jpg,
// and where these are one file the second copy_file throws.
TEST(H7Check, WarnsAboutEachNameFoundOnlyAsWindowsFindsIt) {
    const std::string dir = makeDataDirectory("windows");
    WorldWriter world;
    // The map name differs from the real data/Maps/Grey.jpg in both letter case and separator. It
    // stands inside the world file, so the check has to read the world to find it.
    world.materialCount(1).newMaterial().diffuseMap().mapFileName("data\\maps\\grey.jpg");
    fs::create_directories(dir + "/data/Worlds");
    fs::copy_file(saveWorld(world, "windows-one.wld"), dir + "/data/Worlds/One.WLD");
    const std::string grey = writeJpeg("windows-grey.jpg", 8, 8, [](int, int) { return Rgb{128, 128, 128}; });
    ASSERT_TRUE(writeToneMp3(dir + "/data/1.mp3", 0.5));
    for (const char* copy : {"/data/Maps/Grey.jpg", "/data/grey.jpg", "/data/both/Same.jpg", "/data/both/SAME.jpg",
                             "/data/FONT.JPG", "/data/licht.jpg"}) {
        // Maps and both do not exist yet, and copy_file does not create directories. For a
        // directory that is already there the call does nothing.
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
    // Warnings name the script by the spelling found on disk, while the summary keeps the name
    // that was asked for, data/errortest.qms.
    const std::string script = "data/ErrorTest.qms";
    const std::string onlyAsWindows = " is found only as Windows finds it; the file is ";
    EXPECT_EQ(linesOf(result.out),
              (std::vector<std::string>{
                  script + ": warning: scene script data/errortest.qms" + onlyAsWindows + script,
                  script + ": warning: font sheet data/font.jpg" + onlyAsWindows + "data/FONT.JPG",
                  script + ":2: warning: world file data\\worlds\\one.wld" + onlyAsWindows + "data/Worlds/One.WLD",
                  script + ":2: warning: world data\\worlds\\one.wld: map image data\\maps\\grey.jpg" + onlyAsWindows +
                      "data/Maps/Grey.jpg",
                  script + ":3: warning: image file DATA/GREY.JPG" + onlyAsWindows + "data/grey.jpg",
                  script + ":4: warning: image file data/both/same.jpg is found only as Windows finds it, with a choice "
                           "of letter case (data/both/SAME.jpg, data/both/Same.jpg); the player takes data/both/SAME.jpg",
                  "data/errortest.qms: 1 worlds, 3 images, 0 events; the show ends at 186 s",
              }))
        << result.out;
}

TEST(H7Check, ALineLongerThanAReadIsReportedAtItsLine) {
    const std::string dir = checkDirectory("long");
    // Exactly 99 characters, the longest line that passes: the 15 characters of the command
    // replace 15 blanks, so the length stays 99.
    std::string fits(99, ' ');
    fits.replace(0, 15, "playScene 0 1 2");
    // This line has 99 + 13 = 112 characters. The cut falls after the blanks, so the rest,
    // "resetAnim 0 3", is a valid line of its own and adds no second message.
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
    // Only the width is past 8192, the height stays at 8: one side too long is enough for the
    // report. The copy is made from an 8 x 8 picture, which spares the test encoding a really
    // large one.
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
    // A script that cannot be opened is an error on standard error, unlike problems found inside a
    // script, which go to standard output.
    EXPECT_NE(result.err.find("cannot open scene script data/errortest.qms"), std::string::npos) << result.err;
}

TEST(H7Check, ValuesThePlayerClampsOrCannotHoldAreReported) {
    const std::string dir = makeDataDirectory("values");
    // 64 layers is the upper limit and passes; 2000000000 fits in 32 bits and is clamped.
    // 4294967296 is 2 to the 32nd, and cut to 32 bits it would become 0, a valid world number, so
    // it has to be caught before it is narrowed. As that line is ignored, its missing world file
    // is not reported.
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

TEST(H7Check, AuthoringLinesAreCheckedAndTheShowEndsAtEndShow) {
    const std::string dir = makeDataDirectory("authoring");
    writeText(dir + "/show.qms",
              "endShow 45\n"               // 1
              "tempo 128 4 0.5\n"          // 2
              "marker 12 chorus\n"         // 3
              "clearColor 44 0 0 0\n"      // 4: runs in the last second
              "clearColor 46 0 0 0\n"      // 5: after the end
              "marker 50 late\n"           // 6
              "tempo 0\n"                  // 7
              "tempo 120 4\n"              // 8: a second tempo
              "endShow\n"                  // 9
              "marker 3\n");               // 10
    const H7Result result = runH7("check show.qms", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(linesOf(result.out),
              (std::vector<std::string>{
                  "show.qms:5: the event never runs: it starts at 46 s, after the presentation ends at 45 s",
                  "show.qms:6: marker late at 50 s is after the presentation ends at 45 s",
                  "show.qms:7: tempo takes above 0 and at most 1000 beats per minute; the line is ignored",
                  "show.qms:8: warning: a second tempo line: the last one holds",
                  "show.qms:9: endShow needs 1 values (\"%f\"), the line gives 0; the line is ignored",
                  "show.qms:10: marker needs 2 values (\"%f %s\"), the line gives 1; the line is ignored",
              }))
        << result.out;
}

TEST(H7Check, ADirectoryAsTheScriptFailsLikeAMissingOne) {
    const std::string dir = makeDataDirectory("folder");
    // On Linux a directory can be opened for reading, so a successful open does not prove that
    // there is a script; the message shows that the kind of file is checked.
    fs::create_directories(dir + "/folder.qms");
    const H7Result result = runH7("check folder.qms", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot open scene script folder.qms: not a regular file"), std::string::npos)
        << result.err;
}

}  // namespace

// The presentation's folder given with -C, or found from the script's data/
// folder, reads the same as running in the folder: the fixed files are
// checked and the messages name files from the folder.
TEST(H7Check, FindsThePresentationFromElsewhere) {
    const std::string dir = checkDirectory("located");
    // The last line ends before it starts (9 to 8) so that the output holds a message with a path
    // and a line number. With a sound script there would be only the summary to compare.
    writeText(dir + "/data/errortest.qms", "createScene 0 data/one.wld\nplayScene 0 0 10\nplayScene 0 9 8\n");
    const H7Result inFolder = runH7("check", dir);
    ASSERT_EQ(inFolder.status, 1);
    ASSERT_NE(inFolder.out.find("data/errortest.qms:3: the event never runs"), std::string::npos) << inFolder.out;
    const std::string parent = fs::path(dir).parent_path().string();
    // The forms are -C alone, the script's path alone, both together, and both with a trailing
    // slash and a detour through "..". Each has to come out as the same folder and the same
    // data/errortest.qms in the messages.
    for (const char* arguments : {"check -C located", "check located/data/errortest.qms",
                                  "check -C located located/data/errortest.qms", "check -C located/ located/data/../data/errortest.qms"}) {
        SCOPED_TRACE(arguments);
        const H7Result result = runH7(arguments, parent);
        EXPECT_EQ(result.status, inFolder.status);
        EXPECT_EQ(result.out, inFolder.out);
        EXPECT_EQ(result.err, inFolder.err);
    }
    // The soundtrack goes only after the comparisons, because inFolder was recorded while it was
    // still there.
    fs::remove(dir + "/data/1.mp3");
    EXPECT_NE(runH7("check located/data/errortest.qms", parent).out.find("soundtrack data/1.mp3: No such file"),
              std::string::npos)
        << "the player's own script named from elsewhere gets its fixed files checked";
    const H7Result missing = runH7("check -C nowhere", parent);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere"), std::string::npos) << missing.err;
}
