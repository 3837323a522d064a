// The command line every h7 command shares: the presentation's folder from
// -C DIR (or DIR alone), paths from where h7 was started, times in any of
// their forms, and the help laid out alike.
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// From the folder above a new presentation, each command works on it through
// -C and writes its output where it was started.
TEST(H7CommandLine, EveryCommandWorksOnTheFolderGivenWithC) {
    const std::string parent = testDirectory() + "command-line";
    // h7 new refuses a folder that holds files it would write, so remains of an earlier run must
    // go first.
    fs::remove_all(parent);
    fs::create_directories(parent);
    const H7Result made = runH7("new show", parent);
    ASSERT_EQ(made.status, 0) << made.err;
    // The output of a check run inside the folder is the reference for the run with -C below.
    const std::string checkedInside = runH7("check", parent + "/show").out;
    struct Case {
        const char* arguments;
        const char* written;  // relative to the parent; null: none
    };
    // The --at list mixes the three forms: 0:01 is 1000 ms, 1.5s is 1500 ms and the bare 2500 is
    // already in milliseconds. The frame files are named by that time in seven digits. The range
    // from 2s to 0:02.2 covers 2000 to 2200 ms and includes its last frame.
    const Case cases[] = {
        {"check -C show", nullptr},
        {"timeline -C show -o picture.svg", "picture.svg"},
        {"capture -C show --fps 10 --at 0:01,1.5s,2500 --frames shots", "shots/0001500.ppm"},
        {"capture -C show --fps 10 --from 2s --to 0:02.2 --frames range", "range/0002200.ppm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const H7Result result = runH7(c.arguments, parent);
        EXPECT_EQ(result.status, 0) << result.err;
        if (c.written) {
            EXPECT_TRUE(fs::is_regular_file(parent + "/" + c.written));
        }
    }
    EXPECT_EQ(runH7("check -C show", parent).out, checkedInside) << "the messages name files from the folder";
    for (const char* frame : {"0001000", "0001500", "0002500"})
        EXPECT_TRUE(fs::is_regular_file(parent + "/shots/" + frame + ".ppm")) << frame;
    // At 10 frames per second the frames are 100 ms apart, so 1900 and 2300 are the nearest
    // neighbours outside the range. They catch a range that is one frame too wide at either end.
    EXPECT_FALSE(fs::exists(parent + "/range/0001900.ppm"));
    EXPECT_FALSE(fs::exists(parent + "/range/0002300.ppm"));
}

TEST(H7CommandLine, TheFolderOptionAndTimesAreRefusedAlike) {
    struct Case {
        const char* arguments;
        int status;
        const char* said;
    };
    // Status 1 means the command line was understood but the folder cannot be used; status 2 means
    // the command line itself is wrong. Among the refused times, 1:75 has more than 59 seconds,
    // 5ms has a unit that is not taken, and 2.0001s is 2000.1 ms, not a whole number of
    // milliseconds. A list with one bad entry is quoted whole.
    const Case cases[] = {
        {"check -C nowhere", 1, "h7: cannot work in nowhere"},
        {"timeline -C nowhere -o x.svg", 1, "h7: cannot work in nowhere"},
        {"capture -C nowhere --at 0", 1, "h7: cannot work in nowhere"},
        {"preview -C nowhere", 1, "h7: cannot work in nowhere"},
        {"preview -C a b", 2, "DIR given twice"},
        {"new -C a b", 2, "DIR given twice"},
        {"capture --from 1:75", 2, "bad value for --from: 1:75"},
        {"capture --at 1s,x", 2, "bad value for --at: 1s,x"},
        {"preview --from 5ms", 2, "bad value for --from: 5ms"},
        {"join --to 2.0001s --video v.mp4 c.mp4", 2, "bad value for --to: 2.0001s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const H7Result result = runH7(c.arguments, testDirectory());
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    }
}

TEST(H7CommandLine, EveryCommandsHelpHasTheSameLayout) {
    for (const char* command : {"check", "timeline", "capture", "preview", "new", "join", "pack", "world import"}) {
        SCOPED_TRACE(command);
        const H7Result result = runH7(std::string(command) + " --help");
        EXPECT_EQ(result.status, 0);
        // rfind with position 0 matches only at the very start, so the usage line must be the
        // first thing printed.
        EXPECT_EQ(result.out.rfind(std::string("usage: h7 ") + command, 0), 0u) << result.out;
        const size_t options = result.out.find("\noptions:\n");
        EXPECT_NE(options, std::string::npos) << result.out;
        // The search starts at the options heading, so a -C DIR in the usage line does not count.
        // If the heading is missing, options is npos and this search fails as well.
        EXPECT_NE(result.out.find("\n  -C DIR  ", options), std::string::npos) << result.out;
    }
}

}  // namespace
