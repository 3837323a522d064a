// The frame loop as a viewer drives it with F and S held and no music: the
// silent clock runs on the system timer, every pass seeks 1000 ms on, and
// the run ends by itself after the first pass whose clock passes 186000 ms.
#include "app/frame_loop.h"
#include "app/keys.h"
#include "effects/background_sun.h"
#include "media/music.h"
#include "media/screenshot.h"
#include "script/script_fixture.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

namespace {

constexpr unsigned deadlineSeconds = 120;

// A loop that does not end would hold up the whole suite: past the deadline
// the test process ends with a message instead.
extern "C" void onDeadline(int) {
    static const char message[] = "the frame loop did not end within 120 s\n";
    ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    _exit(1);
}

std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

using FrameLoop = ScriptTest;

}  // namespace

TEST_F(FrameLoop, WithFAndSHeldEndsAfterThePresentationWithOneScreenshot) {
    // The sunburst turns by 0.09 degrees in every frame drawn, so its turn
    // counts the passes; colour 2 changes in any frame drawn past the end.
    load("createColorRGB 0 : 255 0 0\n"
         "createColorRGB 1 : 0 0 255\n"
         "createColorRGB 2 : 0 0 0\n"
         "backgroundSun 0 1000 : 0 1 : 1\n"
         "interpolateColor 2 : 0 1 : 186.0005 1000\n");
    const std::string dir = testDirectory() + "run";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    screenshotCounter = 0;
    const float turnBefore = sunAngle;

    const auto began = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStdout();
    const LoadResult music = startMusic();  // no data/1.mp3 here: the clock runs silently
    const std::string said = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(music.failure, LoadFailure::missing) << said;
    keys['F'] = keys['S'] = true;
    std::signal(SIGALRM, onDeadline);
    alarm(deadlineSeconds);
    runFrameLoop();
    alarm(0);
    keys['F'] = keys['S'] = false;
    const long tookMs =
        long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());

    EXPECT_GT(clockTime(), 186000);
    const long passes = std::lround((sunAngle - turnBefore) / 0.09f);
    EXPECT_GE(passes, 2);
    EXPECT_LE(passes, 187);
    // Every pass before the last moved the clock 1000 ms on; the rest of the
    // time is the time the run took.
    const long runningMs = long(clockTime()) - 1000L * (passes - 1);
    EXPECT_GE(runningMs, 0) << passes << " passes";
    EXPECT_LE(runningMs, tookMs + 2) << passes << " passes";
    EXPECT_EQ(timeline.colors[2].x, 0.0f) << "a frame was drawn with a time past the end";
    EXPECT_EQ(timeline.colors[2].z, 0.0f) << "a frame was drawn with a time past the end";

    EXPECT_EQ(filesIn(dir), std::set<std::string>{"image000.ppm"});
    EXPECT_EQ(std::filesystem::file_size(dir + "/image000.ppm"), 15u + 640u * 480u * 3u);
}
