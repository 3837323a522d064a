// Seeking by replay: frames drawn after a stretch replayed without drawing
// (h7 capture --at, --from, --segment) against the frames of a capture that
// draws every frame from 0.
#include "support/mp3_fixture.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot = HELIX7_SOURCE_DIR;

// Every frame that `seeking` wrote is byte for byte the frame of the same name
// in `drawn`; returns how many were compared.
size_t expectSameFrames(const std::string& seeking, const std::string& drawn) {
    const std::vector<std::string> names = fileNames(seeking);
    for (const std::string& name : names)
        EXPECT_TRUE(readText(seeking + "/" + name) == readText(drawn + "/" + name)) << name << " differs";
    return names.size();
}

// The sample presentation uses every kind of state a frame leaves for the
// next: one-shot cameras, clear colours and animation restarts, colour fades,
// tracks that move one key per frame, shape reveals, the sun's turn, seeded
// pools, OpenGL's lights and depth test. The times fall
// before, in and after each of them; at 2 frames per second a replayed
// stretch is long against the frames drawn.
TEST(H7Seek, FramesAfterASeekAreTheFramesDrawnFromZero) {
    const std::string drawn = testDirectory() + "drawn";
    const std::string seeking = testDirectory() + "seeking";
    const std::string root = sourceRoot.string();
    const H7Result all = runH7("capture --fps 2 --to 70000 --frames '" + drawn + "'", root);
    ASSERT_EQ(all.status, 0) << all.err;
    const char* times = "250,1000,3500,7750,14000,16250,20000,31500,32000,40250,47500,56250,61000,64500,70000";
    const H7Result seek = runH7(std::string("capture --fps 2 --at ") + times + " --frames '" + seeking + "'", root);
    ASSERT_EQ(seek.status, 0) << seek.err;
    EXPECT_EQ(expectSameFrames(seeking, drawn), 15u);
    EXPECT_EQ(seek.out, all.out) << "the soundtrack's lines as well";
}

TEST(H7Seek, ACaptureFromLateInTheShowMatchesTheWholeRun) {
    const std::string drawn = testDirectory() + "late-drawn";
    const std::string late = testDirectory() + "late";
    const std::string root = sourceRoot.string();
    const H7Result all = runH7("capture --fps 2 --frames '" + drawn + "'", root);
    ASSERT_EQ(all.status, 0) << all.err;
    const H7Result from = runH7("capture --fps 2 --from 150000 --to 186000 --frames '" + late + "'", root);
    ASSERT_EQ(from.status, 0) << from.err;
    EXPECT_EQ(expectSameFrames(late, drawn), 73u);
}

TEST(H7Seek, SegmentsHoldEveryFrameOfTheWholeRangeOnce) {
    const std::string dir = movingShow("segments");
    const H7Result whole = runH7("capture --fps 20 --from 100 --to 2999 --frames whole", dir);
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::vector<std::string> joined;
    for (const char* segment : {"1/3", "2/3", "3/3"}) {
        const H7Result piece =
            runH7(std::string("capture --fps 20 --from 100 --to 2999 --segment ") + segment + " --frames pieces", dir);
        ASSERT_EQ(piece.status, 0) << piece.err;
    }
    const std::vector<std::string> names = fileNames(dir + "/whole");
    ASSERT_EQ(names.size(), 58u) << "frames 100 to 2950 ms";
    EXPECT_EQ(fileNames(dir + "/pieces"), names);
    EXPECT_EQ(expectSameFrames(dir + "/pieces", dir + "/whole"), names.size());
}

TEST(H7Seek, LosslessSegmentsJoinedByFfmpegAreTheSingleCapture) {
    const std::string dir = movingShow("join");
    ASSERT_TRUE(writeToneMp3(dir + "/data/1.mp3", 4.0));
    const H7Result single = runH7("capture --fps 25 --to 3000 --lossless --video single.mp4", dir);
    ASSERT_EQ(single.status, 0) << single.err;
    std::string list;
    for (const char* k : {"1", "2", "3"}) {
        const H7Result piece =
            runH7(std::string("capture --fps 25 --to 3000 --lossless --segment ") + k + "/3 --video part" + k + ".mp4",
                  dir);
        ASSERT_EQ(piece.status, 0) << piece.err;
        list += std::string("file 'part") + k + ".mp4'\n";
    }
    writeText(dir + "/parts.txt", list);
    ASSERT_EQ(std::system(("cd '" + dir + "' && ffmpeg -v error -f concat -safe 0 -i parts.txt -c copy joined.mp4")
                              .c_str()),
              0);
    const std::string expected = frameDigests(dir + "/single.mp4", dir);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 76) << "frames 0 to 3000 ms";
    EXPECT_EQ(frameDigests(dir + "/joined.mp4", dir), expected);
}

TEST(H7Seek, BadSegmentsAreRefused) {
    const std::string dir = movingShow("bad-segments");
    for (const char* segment : {"0/3", "4/3", "1/0", "2", "a/b", "1/3x"}) {
        const H7Result result = runH7(std::string("capture --segment ") + segment, dir);
        EXPECT_EQ(result.status, 2) << segment;
        EXPECT_NE(result.err.find("bad value for --segment"), std::string::npos) << result.err;
    }
}

TEST(H7Seek, TheCaptureSaysWhereTheShowEnds) {
    const std::string dir = movingShow("show-end");
    const H7Result byDefault = runH7("capture --fps 1 --from 185000", dir);
    ASSERT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_NE(byDefault.err.find("h7: stopped at the end of the show, 186000 ms (--to asks for more)"),
              std::string::npos) << byDefault.err;
    const H7Result beyond = runH7("capture --fps 1 --from 185000 --to 188000 --frames beyond", dir);
    ASSERT_EQ(beyond.status, 0) << beyond.err;
    EXPECT_NE(beyond.err.find("--to 188000 is past the end of the show at 186000 ms"), std::string::npos)
        << beyond.err;
    EXPECT_EQ(fileNames(dir + "/beyond").size(), 4u) << "--to asked for more";
}

}  // namespace
