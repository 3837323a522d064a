// The soundtrack of offline rendering: its time is the frame's, its ends fall
// on the frames that pass each length of the track.
#include "media/frame_soundtrack.h"

#include "media/music.h"
#include "media/soundtrack_file.h"
#include "support/mp3_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const std::string streamEnded = "\nSTREAM ENDED!!\n";

// What `action` printed on standard output.
template <typename Action>
std::string printedBy(Action action) {
    ::testing::internal::CaptureStdout();
    // The action runs while output is captured, so checks inside it still count and its printed
    // text becomes the result.
    action();
    return ::testing::internal::GetCapturedStdout();
}

class FrameSoundtrackTest : public ::testing::Test {
protected:
    // A started soundtrack of a one-second tone; its length in exact ms.
    bool startWithTone(const std::string& name) {
        // The soundtrack is opened by the relative path data/1.mp3, so the test must change into
        // this directory before start.
        const std::string dir = makeDataDirectory(name);
        if (!writeToneMp3(dir + "/data/1.mp3", 1.0)) return false;
        EXPECT_EQ(chdir(dir.c_str()), 0);
        EXPECT_EQ(printedBy([&] { EXPECT_TRUE(soundtrack.start().ok()); }), "");
        // Samples are interleaved in pairs, hence the division by 2. The length is measured
        // because an MP3 is not exactly as long as the tone encoded in it.
        trackMs = double(soundtrack.samples().size() / 2) * 1000.0 / soundtrackRate;
        return true;
    }

    FrameSoundtrack soundtrack;
    double trackMs = 0.0;
};

TEST_F(FrameSoundtrackTest, EndsFallOnTheFramesThatPassEachLengthOfTheTrack) {
    if (!startWithTone("ends")) GTEST_SKIP() << "lame is needed to make the MP3";
    EXPECT_NEAR(trackMs, 1000.0, 30.0);
    // The last whole millisecond before the given end, while at gives the first one that reaches
    // it. For a track of 1018.8 ms they are 1018 and 1019; for exactly 1000 ms, 999 and 1000.
    const auto justBefore = [&](int loops) { return int32_t(std::ceil(loops * trackMs)) - 1; };
    const auto at = [&](int loops) { return int32_t(std::ceil(loops * trackMs)); };
    struct Step {
        int32_t frameMs;
        int ends;  // told on the way to this frame
    };
    // Ends are counted since the previous step: going from just after the first end to just before
    // the third passes only the second. The last step passes the fourth to the seventh at once,
    // and each must be told.
    for (Step step : {Step{0, 0}, Step{justBefore(1), 0}, Step{at(1), 1}, Step{at(1) + 16, 0}, Step{justBefore(3), 1},
                      Step{at(3), 1}, Step{at(7) + 500, 4}}) {
        SCOPED_TRACE(step.frameMs);
        std::string expected;
        for (int i = 0; i < step.ends; ++i) expected += streamEnded;
        EXPECT_EQ(printedBy([&] { soundtrack.advanceTo(step.frameMs); }), expected);
        EXPECT_EQ(tickClock(), step.frameMs) << "the time counts on across the loops";
    }
}

TEST_F(FrameSoundtrackTest, PauseAndSeekCarryOnAcrossTheEndOfTheTrack) {
    if (!startWithTone("pause")) GTEST_SKIP() << "lame is needed to make the MP3";
    soundtrack.advanceTo(900);
    EXPECT_EQ(tickClock(), 900);
    togglePause();
    // Pausing stops the picture's clock but not the music, which moves from 900 to 1500 and passes
    // the first end.
    EXPECT_EQ(printedBy([&] { soundtrack.advanceTo(1500); }), streamEnded);
    EXPECT_EQ(tickClock(), 900) << "the picture stands";
    // The skip takes the music from 1500 to 2500, past the second end.
    EXPECT_EQ(printedBy([&] { seekForward(); }), streamEnded) << "while the music plays on and skips into a loop";
    EXPECT_EQ(tickClock(), 900);
    togglePause();
    EXPECT_EQ(tickClock(), 2500) << "on resume the picture is where the music is";
    // Frame time went from 1500 to 2100, so the music moves 600 ms on from 2500 to 3100. That
    // passes the third end, at 3090 at the latest, as the track is under 1030 ms long.
    EXPECT_EQ(printedBy([&] { soundtrack.advanceTo(2100); }), streamEnded) << "the frames go on a second later";
    EXPECT_EQ(tickClock(), 3100);
}

// The first frames are drawn while the track still decodes: a frame past
// what is decoded waits for the length, so its end is told on that frame.
TEST(FrameSoundtrack, AnEndPassedBeforeTheDecodingGetsThereIsToldOnItsFrame) {
    const std::string dir = makeDataDirectory("early end");
    if (!writeToneMp3(dir + "/data/1.mp3", 20.0)) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_EQ(chdir(dir.c_str()), 0);
    int64_t trackFrames = 0;
    {
        // This soundtrack serves only to measure the length, and the scope ends it before the
        // cases start their own.
        FrameSoundtrack whole;
        ASSERT_TRUE(whole.start().ok());
        trackFrames = int64_t(whole.samples().size() / 2);
    }
    // The largest whole millisecond strictly before the given end, in integers to avoid rounding
    // errors. With 882000 frames at 44100 Hz the first end is at 20000 ms, and 881999999 / 44100
    // gives 19999.
    const auto lastMsBefore = [&](int loops) { return int32_t((loops * trackFrames * 1000 - 1) / soundtrackRate); };
    struct Case {
        int32_t firstFrameMs;
        int ends;
    };
    for (Case c : {Case{lastMsBefore(1), 0}, Case{lastMsBefore(1) + 1, 1}, Case{lastMsBefore(2) + 1, 2}}) {
        SCOPED_TRACE(c.firstFrameMs);
        // A new soundtrack for each case makes its advanceTo the first one after start, when
        // decoding may still be under way.
        FrameSoundtrack soundtrack;
        ASSERT_TRUE(soundtrack.start().ok());
        EXPECT_EQ(streamEnds(printedBy([&] { soundtrack.advanceTo(c.firstFrameMs); })), c.ends);
    }
}

TEST(FrameSoundtrack, WithoutMusicTheTimeRunsWithTheFramesAndNothingEnds) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);  // what is put at data/1.mp3
        const char* output;
    };
    const Case cases[] = {
        {"no file", [](const std::string&) {}, "Error!\nFile Not Found\nsoundtrack file: data/1.mp3\n"},
        {"not an mp3", [](const std::string& path) { std::ofstream(path) << "just some words, no music"; },
         "Error!\nUnknown file format\nsoundtrack file: data/1.mp3\n"},
        {"empty", [](const std::string& path) { std::ofstream(path).close(); }, "Error!\nError loading file\nsoundtrack file: data/1.mp3\n"},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); },
         "Error!\nError loading file\nsoundtrack file: data/1.mp3\n"},
        // Sparse: longer than the sound library's int length, without taking disk space.
        {"too large",
         [](const std::string& path) {
             std::ofstream(path).close();
             // Extending the empty file gives it 4294967296 bytes. The cast matters, as shifting a
             // 32-bit 1 by 32 is undefined.
             std::filesystem::resize_file(path, uintmax_t(1) << 32);
         },
         "Error!\nError loading file\nsoundtrack file: data/1.mp3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a directory of its own, so no file from an earlier case is found at
        // data/1.mp3.
        const std::string dir = makeDataDirectory(c.name);
        c.make(dir + "/data/1.mp3");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        FrameSoundtrack soundtrack;
        // A failed start must both return an error and print the message, with the reason in its
        // second line.
        EXPECT_EQ(printedBy([&] { EXPECT_FALSE(soundtrack.start().ok()); }), c.output) << "as the player says it";
        EXPECT_TRUE(soundtrack.samples().empty());
        // With no samples there is no track length to pass, so a whole minute brings no end while
        // the clock still follows the frames.
        EXPECT_EQ(printedBy([&] { soundtrack.advanceTo(60000); }), "");
        EXPECT_EQ(tickClock(), 60000);
    }
}

}  // namespace
