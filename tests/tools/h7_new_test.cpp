// h7 new: a presentation that plays at once, checked clean and captured.
#include "support/gl_test.h"
#include "support/mp3_fixture.h"
#include "support/scaled_picture.h"
#include "support/folder_snapshot.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How many pixels of the frame differ clearly from its corner, the background.
int pixelsApartFromTheBackground(const std::string& ppm) {
    std::string error;
    const RgbPicture frame = readPpm(ppm, error);
    // The function returns a value, so a fatal ASSERT cannot be used here. The check is recorded
    // as a failure and 0 is returned, which also fails a caller that expects many pixels and keeps
    // the loop off a picture of the wrong size.
    EXPECT_EQ(frame.width, 640) << error;
    if (frame.width != 640) return 0;
    const unsigned char* corner = frame.rgb.data();
    int apart = 0;
    for (size_t at = 0; at + 2 < frame.rgb.size(); at += 3) {
        int difference = 0;
        // The channel that differs most decides. Against a black corner, (30, 50, 10) differs by
        // 50 and counts, while (40, 40, 40) differs by exactly 40 and does not.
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
    // The starter must give no warning at all, since the complete output is compared. Its 16 s
    // come from the endShow line tested below and equal 32 beats at the tempo of 120.
    EXPECT_EQ(check.out, "data/errortest.qms: 1 worlds, 0 images, 4 events; the show ends at 16 s\n");
    const std::string script = readText(dir + "/data/errortest.qms");
    // The newlines on both sides make this a search for a whole line, not for a part of a longer
    // one.
    EXPECT_NE(script.find("\nendShow 16.000\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\ntempo 120 4\n"), std::string::npos) << script;

    const H7Result capture = runH7("capture --fps 10 --at 1000 --frames shots", dir);
    ASSERT_EQ(capture.status, 0) << capture.err;
    // A tenth of the frame is 30720 pixels. An empty view would give about 0, so this shows that
    // the world was loaded, lit by something other than the background colour and in front of the
    // camera.
    EXPECT_GT(pixelsApartFromTheBackground(dir + "/shots/0001000.ppm"), 640 * 480 / 10) << "the cube fills the view";

    // The second run meets the files of the first. The refusal lists all five in one message, so
    // the author sees the whole extent before using --force.
    const H7Result again = runH7("new '" + dir + "'");
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "h7: " + dir + " holds files h7 new would write: data/errortest.qms, data/1.mp3, "
                         "data/font.jpg, data/licht.jpg, data/worlds/starter.h7w; nothing written (--force replaces "
                         "them)\n");
}

TEST(H7New, TheGivenMusicAndModelAreTaken) {
    const std::string dir = testDirectory() + "given";
    const std::string music = testDirectory() + "tune.mp3";
    ASSERT_TRUE(writeToneMp3(music, 2.0));
    // One triangle is the smallest model with a face. The world takes its name from the model
    // file: ship.obj becomes ship.h7w.
    writeText(testDirectory() + "ship.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const H7Result made = runH7("new '" + dir + "' --music '" + music + "' --model '" + testDirectory() + "ship.obj'");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(readText(dir + "/data/1.mp3"), readText(music));
    EXPECT_TRUE(fs::is_regular_file(dir + "/data/worlds/ship.h7w"));
    const H7Result check = runH7("check", dir);
    EXPECT_EQ(check.status, 0) << check.out;
    // The text is matched only up to the 2, because an MP3 consists of whole frames and its length
    // need not be exactly two seconds.
    EXPECT_NE(check.out.find("the show ends at 2"), std::string::npos) << "as long as the music: " << check.out;

    // Music that cannot be decoded gives status 1, a failure of the work; leaving out DIR gives
    // status 2, a wrong command line.
    writeText(testDirectory() + "words.mp3", "no music");
    EXPECT_EQ(runH7("new '" + testDirectory() + "other' --music '" + testDirectory() + "words.mp3'").status, 1);
    EXPECT_EQ(runH7("new").status, 2);
}

struct AuthorsFolderCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;  // what the author has in DIR
    std::string options;                             // after DIR
    std::string said;                                // standard error, {dir} for DIR
};

// The author's files stay as they are and nothing is written outside DIR.
TEST(H7New, AFolderWithTheAuthorsFilesIsLeftAsItIs) {
    // The model lies outside the folders of the cases, so it does not appear in their snapshots.
    const std::string model = testDirectory() + "ship.obj";
    writeText(model, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // In the first case starter.obj and starter.mtl are the author's own files under the names the
    // starter model would use. The message does not list them, so only the snapshot shows that
    // they survive.
    const std::vector<AuthorsFolderCase> cases = {
        {"files but no script",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data/worlds");
             writeText((dir / "data/1.mp3").string(), "the author's music");
             writeText((dir / "data/font.jpg").string(), "the author's font");
             writeText((dir / "data/worlds/starter.obj").string(), "o the author's model\n");
             writeText((dir / "data/worlds/starter.mtl").string(), "newmtl the author's\n");
         },
         "", "h7: {dir} holds files h7 new would write: data/1.mp3, data/font.jpg; nothing written (--force "
             "replaces them)\n"},
        {"a script in another letter case",
         [](const fs::path& dir) {
             fs::create_directories(dir / "Data");
             writeText((dir / "Data/ErrorTest.QMS").string(), "# the author's show\n");
         },
         "", "h7: {dir} holds files h7 new would write: Data/ErrorTest.QMS; nothing written (--force replaces them)\n"},
        {"a dangling symbolic link",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             // The link points to nothing, so a test for existence that follows links, as
             // fs::exists does, would call the name free. The refusal must come even with --force.
             fs::create_symlink("../../outside.mp3", dir / "data/1.mp3");
         },
         "--force", "h7: in {dir}, data/1.mp3: symbolic links, which h7 new never writes through; nothing written\n"},
        {"a world where --model goes",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data/worlds");
             // --force permits replacing files, but not a world at the place where --model would
             // put its own.
             writeText((dir / "data/worlds/ship.h7w").string(), "the author's world");
         },
         "--force --model '" + model + "'",
         "h7: {dir} holds data/worlds/ship.h7w already; --model never replaces a world (rename the model or the "
         "world); nothing written\n"},
    };
    for (const AuthorsFolderCase& c : cases) {
        // The case names contain blanks, which is why DIR is quoted in the command.
        const fs::path root = testDirectory() + std::string("authors-") + c.name;
        const fs::path dir = root / "show";
        fs::remove_all(root);
        fs::create_directories(dir);
        c.make(dir);
        // The snapshot covers root, one level above DIR, so a file written beside DIR shows up as
        // a change too.
        const std::map<std::string, std::string> before = folderSnapshot(root.string());
        const H7Result result = runH7("new '" + dir.string() + "' " + c.options);
        EXPECT_EQ(result.status, 1) << c.name;
        std::string said = c.said;
        // Every expected text must contain {dir}: without it find returns npos and replace throws.
        // Only the first occurrence is filled in.
        said.replace(said.find("{dir}"), 5, dir.string());
        EXPECT_EQ(result.err, said) << c.name;
        EXPECT_EQ(folderSnapshot(root.string()), before) << c.name << ": a file changed";
        EXPECT_FALSE(fs::exists(testDirectory() + "outside.mp3")) << c.name;
    }
}

TEST(H7New, ForceReplacesTheFilesItWritesAndSaysWhich) {
    const fs::path dir = testDirectory() + "forced";
    fs::remove_all(dir);
    fs::create_directories(dir / "Data");
    // The author's script uses another letter case for both the folder and the file, so --force
    // has to find it that way before it can replace it.
    writeText((dir / "Data/ErrorTest.QMS").string(), "# the author's show\n");
    writeText((dir / "Data/keep.txt").string(), "not written by h7 new");
    const H7Result result = runH7("new '" + dir.string() + "' --force");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("h7: replacing " + (dir / "Data/ErrorTest.QMS").string() + "\n"), std::string::npos)
        << result.err;
    // endShow is not in the author's text, so finding it proves that the content was replaced.
    EXPECT_NE(readText((dir / "Data/ErrorTest.QMS").string()).find("endShow"), std::string::npos)
        << "the script is written under the spelling it had";
    EXPECT_FALSE(fs::exists(dir / "data/errortest.qms")) << "no second script beside it";
    // --force reaches only the files h7 new writes; another file in the same folder keeps its
    // content.
    EXPECT_EQ(readText((dir / "Data/keep.txt").string()), "not written by h7 new");
    // The script is not named data/errortest.qms exactly, which is a matter for a warning, and
    // warnings leave the status at 0.
    EXPECT_EQ(runH7("check", dir.string()).status, 0);
}

}  // namespace
