/*
 * Runs the soundtrack start-up and the clock in real time and checks both the printed lines and
 * the times read back. startMusicIn enters a prepared directory, calls startMusic and captures its
 * output. From then on musicTime gives the position in the music and tickClock the time the
 * picture uses, which freezes during a pause while the music runs on. Where no music can play, a
 * silent clock takes its place and obeys the same pause and seek calls. Bounds are loose upwards
 * because sleeps may overrun.
 */
#include "media/music.h"

#include "support/mp3_fixture.h"
#include "text/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using std::chrono::milliseconds;

void sleepMs(int ms) { std::this_thread::sleep_for(milliseconds(ms)); }

// Truncates to whole milliseconds. Tests add the result to their upper bounds, so a slow machine
// widens the allowance instead of failing the check.
long elapsedMs(std::chrono::steady_clock::time_point since) {
    return long(std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - since).count());
}

// Starts the music in a fresh working directory; returns what it printed.
std::string startMusicIn(const std::string& dir, LoadResult& result) {
    // The soundtrack is opened by the relative path data/1.mp3, so the directory must change
    // before startMusic runs; it stays changed after the return. EXPECT is used because gtest's
    // ASSERT macros need a function returning void.
    EXPECT_EQ(chdir(dir.c_str()), 0);
    ::testing::internal::CaptureStdout();
    result = startMusic();
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(StartMusic, FailuresPrintTheirLinesAndTheClockRunsSilently) {
    struct Case {
        const char* name;
        const char* mp3Content;  // null: no file
        const char* audioDriver;
        const char* output;
        LoadFailure failure;
    };
    // The last case has no file either, yet expects noDevice: the device failure is reported ahead
    // of the missing file.
    for (Case c : {Case{"no file", nullptr, "dummy", "Error!\nFile Not Found\nsoundtrack file: data/1.mp3\n",
                        LoadFailure::missing},
                   Case{"not an mp3", "just some words, no music", "dummy",
                        "Error!\nUnknown file format\nsoundtrack file: data/1.mp3\n", LoadFailure::damaged},
                   Case{"no device", nullptr, "no-such-driver", "Error!\nError initializing output device.\n",
                        LoadFailure::noDevice}}) {
        SCOPED_TRACE(c.name);
        const std::string dir = makeDataDirectory(c.name);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before startMusic reads it.
        if (c.mp3Content) std::ofstream(dir + "/data/1.mp3") << c.mp3Content;
        setenv("SDL_AUDIODRIVER", c.audioDriver, 1);
        LoadResult result;
        const std::string printed = startMusicIn(dir, result);
        EXPECT_EQ(printed, c.output);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.file, "data/1.mp3");
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(printed.rfind("Error!\n" + result.detail + "\n", 0), 0u) << "the lines say the result's detail";
        const int32_t first = tickClock();
        sleepMs(150);
        const int32_t later = tickClock();
        // The sleep is 150 ms: 140 leaves room for rounding, and 400 below for a late wake-up.
        EXPECT_GE(later - first, 140) << "the system timer stands in for the music";
        EXPECT_LE(later - first, 400);
    }
}

// The music loops under the presentation: each end of the track is told on
// standard output and the stream starts again, while the time counts on.
TEST(StartMusic, ASoundtrackShorterThanTheShowLoopsAndTheTimeCountsOn) {
    const std::string dir = makeDataDirectory("music");
    if (!writeToneMp3(dir + "/data/1.mp3", 1.0)) GTEST_SKIP() << "lame is needed to make the MP3";
    LoadResult result;
    EXPECT_EQ(startMusicIn(dir, result), "");
    ASSERT_TRUE(result.ok()) << result.detail;
    ::testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    auto previousTick = start;
    int32_t previous = tickClock();
    // A one-second track ends near 1000 and 2000, so stopping at 2300 passes two ends and stays
    // clear of the third. The eight-second limit ends the loop if the clock stands still.
    while (previous < 2300 && std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
        sleepMs(10);
        const int32_t now = tickClock();
        const auto tick = std::chrono::steady_clock::now();
        ASSERT_GE(now, previous) << "the time never goes back";
        // The steps are compared with the real time between two readings, not with the 10 ms asked
        // for, because a sleep may last much longer; 50 ms is the slack.
        EXPECT_LE(now - previous, std::chrono::duration_cast<milliseconds>(tick - previousTick).count() + 50)
            << "nor jumps ahead of the time that passed";
        previousTick = tick;
        EXPECT_NEAR(now, musicTime(), 60) << "and follows the music as heard";
        previous = now;
    }
    EXPECT_GE(previous, 2300);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nSTREAM ENDED!!\n\nSTREAM ENDED!!\n");
}

// F near the end of the track goes on into its next loop, as if the music had
// played there; pausing and resuming across that end keep the time going on.
TEST(StartMusic, SeekingAndPausingCarryOnAcrossTheEndOfTheTrack) {
    const std::string dir = makeDataDirectory("seek");
    if (!writeToneMp3(dir + "/data/1.mp3", 1.0)) GTEST_SKIP() << "lame is needed to make the MP3";
    LoadResult result;
    startMusicIn(dir, result);
    ASSERT_TRUE(result.ok()) << result.detail;
    while (tickClock() < 400) sleepMs(5);

    ::testing::internal::CaptureStdout();
    const auto seekStarted = std::chrono::steady_clock::now();
    const int32_t before = musicTime();
    // Playback is a little past 400 here, so a skip of 1000 lands past 1400 and crosses the end
    // near 1000 once: one line is printed.
    seekForward();
    const int32_t after = musicTime();
    const long seekMs = elapsedMs(seekStarted);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nSTREAM ENDED!!\n") << "the end passed is told at once";
    EXPECT_GE(after - before, 1000);
    EXPECT_LE(after - before, 1030 + seekMs) << "the skip, and what played meanwhile";
    EXPECT_GE(tickClock(), after) << "the picture jumps with the music";

    togglePause();
    const auto pauseStarted = std::chrono::steady_clock::now();
    const int32_t frozen = tickClock();
    ::testing::internal::CaptureStdout();
    // The music goes from somewhat past 1400 to past 2400 and crosses the end near 2000, so the
    // line is printed even though the picture is frozen.
    seekForward();
    sleepMs(100);
    EXPECT_EQ(tickClock(), frozen);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nSTREAM ENDED!!\n");
    togglePause();
    // The skip of 1000 and the sleep of 100 make at least 1100; the bound leaves 50 ms of slack.
    EXPECT_GE(tickClock() - frozen, 1050) << "resumes where the music is, a loop on";
    EXPECT_LE(tickClock() - frozen, 1200 + elapsedMs(pauseStarted)) << "the skip and the time paused, no more";
}

TEST(Clock, PauseFreezesThePictureWhileTheMusicPlaysOn) {
    // On the silent clock, which pauses and seeks as the music does.
    LoadResult result;
    // No data/1.mp3 is written into this directory, so the start must fail, and the silent clock
    // is what the test then measures.
    startMusicIn(makeDataDirectory("pause"), result);
    ASSERT_FALSE(result.ok());

    togglePause();
    const auto pauseStarted = std::chrono::steady_clock::now();
    EXPECT_TRUE(clockPaused());
    // The text is cut to the nine characters of the expected word, so whatever follows it on the
    // console line does not matter.
    EXPECT_EQ(std::string(console.lines[0].text, 9), "paused...");
    const int32_t frozen = tickClock();
    sleepMs(100);
    seekForward();
    EXPECT_EQ(tickClock(), frozen) << "neither time nor seeking moves the picture";

    togglePause();
    EXPECT_FALSE(clockPaused());
    const int32_t resumed = tickClock();
    // 100 ms slept and 1000 skipped add up to 1100, all of which appears at once on resuming.
    EXPECT_GE(resumed - frozen, 1100) << "jumps to where the music is";
    EXPECT_LE(resumed - frozen, 1200 + elapsedMs(pauseStarted));
    const int32_t pauseOffset = resumed - frozen;

    // A later pause freezes earlier than the music by the earlier pauses.
    const int32_t running = tickClock();
    togglePause();
    // With an offset of about 1100, a clock running at 1500 freezes near 400, and the next resume
    // brings it back to about 1500.
    EXPECT_NEAR(tickClock(), running - pauseOffset, 30);
    togglePause();
    EXPECT_NEAR(tickClock(), running, 30) << "running time never subtracts the offset";
}

// startMusic is not called here, so no clock is running: time stays at 0 and a seek has nothing to
// move.
TEST(Clock, WithoutMusicStaysWhereItIsPut) {
    EXPECT_EQ(musicTime(), 0);
    EXPECT_EQ(tickClock(), 0);
    seekForward();
    EXPECT_EQ(tickClock(), 0);
}
