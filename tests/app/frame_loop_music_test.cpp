// The frame loop with a one-second soundtrack on SDL's dummy audio driver,
// run to its end on the offscreen context: F held skips the music a second a
// pass, each skip passing an end of the track, so the whole show passes in a
// few hundred frames while the music loops under it.
#include "app/frame_loop.h"
#include "app/keys.h"
#include "media/music.h"
#include "media/presentation_files.h"
#include "support/gl_test.h"
#include "support/mp3_fixture.h"

#include <chrono>
#include <string>

#include <unistd.h>

namespace {

using FrameLoopWithMusic = GlTest;

TEST_F(FrameLoopWithMusic, AOneSecondSoundtrackLoopsUntilTheShowEnds) {
    const std::string dir = makeDataDirectory("loop");
    if (!writeToneMp3(dir + "/data/1.mp3", 1.0)) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(startMusic().ok());
    keys['F'] = true;
    alarm(120);  // a clock that goes back at each end never ends the loop: the test process ends instead
    const auto started = std::chrono::steady_clock::now();
    runFrameLoop();
    const long wallMs = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    alarm(0);
    keys['F'] = false;
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_GT(clockTime(), showEndMs) << "the loop ended by the clock";
    // The music also plays on its own while the frames are drawn, as much as
    // the run took: on a loaded machine that is more than a few frames' worth.
    EXPECT_LE(clockTime(), showEndMs + 1000 + wallMs) << "on the first pass past the end";
    // Each skip passes one end of the track, and so does each second played.
    EXPECT_GE(streamEnds(printed), 180) << printed.substr(0, 200);
    EXPECT_LE(streamEnds(printed), 187 + wallMs / 1000) << printed.substr(0, 200);
}

}  // namespace
