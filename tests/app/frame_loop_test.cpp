// The frame loop run to its end on the offscreen context: F held skips the
// music a second a pass, so the whole show passes in a few hundred frames.
#include "app/frame_loop.h"
#include "app/keys.h"
#include "media/music.h"
#include "support/gl_test.h"
#include "support/mp3_fixture.h"

#include <string>

#include <unistd.h>

namespace {

class FrameLoopTest : public GlTest {
protected:
    // Runs the loop with F held in `dir` after startMusic; what it printed.
    static std::string runWithFHeld(const std::string& dir) {
        EXPECT_EQ(chdir(dir.c_str()), 0);
        ::testing::internal::CaptureStdout();
        startMusic();
        keys['F'] = true;
        runFrameLoop();
        keys['F'] = false;
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(FrameLoopTest, AOneSecondSoundtrackLoopsUntilTheShowEnds) {
    const std::string dir = makeDataDirectory("loop");
    if (!writeToneMp3(dir + "/data/1.mp3", 1.0)) GTEST_SKIP() << "lame is needed to make the MP3";
    const std::string printed = runWithFHeld(dir);
    EXPECT_GT(presentationTime, presentationEndMs) << "the loop ended by the clock";
    EXPECT_LE(presentationTime, presentationEndMs + 1100) << "on the first pass past the end";
    // Each skip passes one end of the track, and the music played a little on its own too.
    EXPECT_GE(streamEnds(printed), 180) << printed.substr(0, 200);
    EXPECT_EQ(printed.find("Error!"), std::string::npos) << printed.substr(0, 200);
}

TEST_F(FrameLoopTest, TheSilentClockEndsTheShowToo) {
    const std::string printed = runWithFHeld(makeDataDirectory("silent"));
    EXPECT_EQ(printed, "Error!\nFile Not Found\n");
    EXPECT_GT(presentationTime, presentationEndMs);
    EXPECT_LE(presentationTime, presentationEndMs + 1100);
}

}  // namespace
