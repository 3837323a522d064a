// h7 capture --chunk and --jobs, and h7 join: chunks joined are one capture.
#include "support/folder_snapshot.h"
#include "support/mp3_fixture.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"
#include "tools/h7/capture/capture_jobs.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The moving show over a loud 4 s tone, so that a hole in the sound shows too.
std::string movingShowWithTone(const std::string& name) {
    const std::string dir = movingShow(name);
    // Without lame this fails the test instead of skipping it, as a show without its tone would
    // leave the sound checks nothing to measure.
    EXPECT_TRUE(writeToneMp3(dir + "/data/1.mp3", 4.0));
    return dir;
}

// What a shell command printed on its standard output.
std::string shellOutput(const std::string& command) {
    // Each call overwrites the same file, so its text is read back before the function returns.
    const std::string out = testDirectory() + "shell-output.txt";
    EXPECT_EQ(runShellCommand(command + " > '" + out + "'"), 0) << command;
    return readText(out);
}

// Each stream's type, start and duration, one line each.
std::string streams(const std::string& video) {
    // compact=p=0 leaves out the section name, so that a line begins with codec_type=, the form
    // expectOneCapture looks for.
    return shellOutput("ffprobe -v error -show_entries stream=codec_type,start_time,duration -of compact=p=0 '" +
                       video + "'");
}

// The sound decoded and mixed to one channel, 16-bit samples at 44100 Hz.
std::vector<int16_t> decodedSound(const std::string& video) {
    // s16le to standard output is bare samples without a header, low byte first, so on a
    // little-endian machine they can be copied straight into int16_t.
    const std::string bytes = shellOutput("ffmpeg -v error -i '" + video + "' -map 0:a -ac 1 -f s16le -");
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Root mean square of each 5 ms window.
std::vector<double> windowLevels(const std::vector<int16_t>& samples) {
    // Multiplied before dividing, since 5 / 1000 is 0 in whole numbers. 220.5 is cut to 220
    // samples, a little under 5 ms.
    constexpr size_t window = 44100 * 5 / 1000;
    std::vector<double> levels;
    // A rest shorter than a window is left out, so each level is the mean of the same number of
    // samples.
    for (size_t begin = 0; begin + window <= samples.size(); begin += window) {
        double sum = 0;
        for (size_t i = begin; i < begin + window; ++i) sum += double(samples[i]) * samples[i];
        levels.push_back(std::sqrt(sum / window));
    }
    return levels;
}

// Where the track is loud, no 5 ms window falls below a tenth of the windows
// on either side of it: a gap or a click at a join would.
void expectNoDip(const std::vector<int16_t>& samples) {
    const std::vector<double> levels = windowLevels(samples);
    // Checked first because the loop below would pass without a single comparison on sound that is
    // missing or very short.
    ASSERT_GT(levels.size(), 8u);
    for (size_t i = 2; i + 2 < levels.size(); ++i) {
        // The yardstick is taken two windows away on each side, not from the next ones, so that a
        // gap reaching into an adjoining window does not lower it. With a mean of 8000 around it,
        // a window under 800 is a dip.
        const double neighbours = (levels[i - 2] + levels[i + 2]) / 2;
        if (neighbours < 1000) continue;  // quiet: the tone's fade in and out
        EXPECT_GE(levels[i], neighbours / 10) << "a dip at " << i * 5 << " ms";
    }
}

void expectSameSound(const std::vector<int16_t>& joined, const std::vector<int16_t>& one) {
    // Asserted, because the loop below indexes both by the length of one.
    ASSERT_EQ(joined.size(), one.size()) << "the sound lasts as long as one capture's";
    int worst = 0;
    for (size_t i = 0; i < one.size(); ++i) worst = std::max(worst, std::abs(joined[i] - one[i]));
    // 64 steps of a 16-bit sample are about 0.2 % of full scale, for the sample that differs most.
    EXPECT_LE(worst, 64) << "the joined sound is one capture's";
}

// The joined video against one capture: the same frames, both streams from 0
// with the same durations, the same sound without a dip.
void expectOneCapture(const std::string& joined, const std::string& one) {
    const std::string directory = std::filesystem::path(one).parent_path().string();
    const std::string digests = frameDigests(one, directory);
    // At 20 fps a frame comes each 50 ms: 2500 / 50 = 50 steps, and with both ends 51 frames. The
    // count also keeps two equally empty lists of digests from passing as the same frames.
    EXPECT_EQ(std::count(digests.begin(), digests.end(), '\n'), 51) << "0 to 2500 ms at 20 fps";
    EXPECT_EQ(frameDigests(joined, directory), digests);
    const std::string joinedStreams = streams(joined);
    // One comparison of the whole text covers the number of streams, their starts and their
    // durations; the searches below then pin the starts to 0.
    EXPECT_EQ(joinedStreams, streams(one));
    EXPECT_NE(joinedStreams.find("codec_type=video|start_time=0.000000|"), std::string::npos) << joinedStreams;
    EXPECT_NE(joinedStreams.find("codec_type=audio|start_time=0.000000|"), std::string::npos) << joinedStreams;
    const std::vector<int16_t> sound = decodedSound(joined);
    expectSameSound(sound, decodedSound(one));
    expectNoDip(sound);
}

// Shared by the single captures and the chunked ones, so that chunking is the only difference
// between them. Lossless, because frames are compared by digest, and a lossy coding could change a
// frame according to where its chunk begins.
const std::string span = "--size 320x240 --fps 20 --to 2500 --lossless";

// Goes the long way by hand: one capture as the reference, then a capture for each chunk and a
// join of the three files.
TEST(H7CaptureChunks, LosslessChunksJoinedAreOneCapture) {
    const std::string dir = movingShowWithTone("chunks");
    const H7Result one = runH7("capture " + span + " --video one.mp4", dir);
    ASSERT_EQ(one.status, 0) << one.err;
    // Chunks of 1 s: two whole ones and the last 500 ms, joined at 1000 and 2000 ms.
    std::string chunks;
    for (const char* chunk : {"1", "2", "3"}) {
        const H7Result result =
            runH7("capture " + span + " --chunk " + chunk + " --chunk-length 1 --video chunk" + chunk + ".mp4", dir);
        ASSERT_EQ(result.status, 0) << result.err;
        // The chunks are silent, so the sound found in joined.mp4 has to come from the join
        // itself, which runs in the show's directory.
        EXPECT_EQ(streams(dir + "/chunk" + chunk + ".mp4").find("codec_type=audio"), std::string::npos)
            << "a chunk has no sound of its own";
        // Each name brings its own leading blank, so the list can be set straight behind the
        // join's options.
        chunks += std::string(" chunk") + chunk + ".mp4";
    }
    const H7Result join = runH7("join --to 2500 --video joined.mp4" + chunks, dir);
    ASSERT_EQ(join.status, 0) << join.err;
    expectOneCapture(dir + "/joined.mp4", dir + "/one.mp4");
}

// The same result from one command that captures the chunks and joins them. 2500 ms in chunks of 1
// s make three, more than the two jobs, so a further chunk has to follow the first two.
TEST(H7CaptureChunks, JobsTwoIsOneCapture) {
    const std::string dir = movingShowWithTone("jobs");
    const H7Result one = runH7("capture " + span + " --video one.mp4", dir);
    ASSERT_EQ(one.status, 0) << one.err;
    const H7Result jobs = runH7("capture " + span + " --jobs 2 --chunk-length 1 --video jobs.mp4", dir);
    ASSERT_EQ(jobs.status, 0) << jobs.err;
    EXPECT_NE(jobs.err.find("h7: chunk 3 of 3 done"), std::string::npos) << jobs.err;
    // Compared before expectOneCapture runs, with the listing of what the capture itself left in
    // the folder.
    EXPECT_EQ(fileNames(dir), (std::vector<std::string>{"data", "jobs.mp4", "one.mp4"})) << "no chunks left behind";
    expectOneCapture(dir + "/jobs.mp4", dir + "/one.mp4");
}

// Each chunk is captured as the whole would be: an option that changes the
// frames and is not passed on makes the joined video differ at the chunks.
TEST(H7CaptureChunks, EachChunkIsCapturedWithTheOptionsThatChangeTheFrames) {
    ChunkedCapture plain{"show", {320, 240}, 25, {1000, 4000}, 1, false, "whole.mp4", 2};
    // Taken from chunkCommand itself, not written out, so that the test fixes only what each
    // option adds and where: behind the plain arguments, --lossless before --renderer.
    const std::vector<std::string> plainArguments = chunkCommand(plain, "chunks", 2).arguments;
    struct Case {
        bool lossless;
        bool openGlEs2;
        std::vector<std::string> passedOn;  // after the plain capture's arguments
    };
    for (const Case& c : {Case{true, false, {"--lossless"}}, Case{false, true, {"--renderer", "es2"}},
                          Case{true, true, {"--lossless", "--renderer", "es2"}}}) {
        // A fresh copy for each case, so that no option carries over from the case before.
        ChunkedCapture capture = plain;
        capture.lossless = c.lossless;
        capture.openGlEs2 = c.openGlEs2;
        std::vector<std::string> expected = plainArguments;
        expected.insert(expected.end(), c.passedOn.begin(), c.passedOn.end());
        EXPECT_EQ(chunkCommand(capture, "chunks", 2).arguments, expected)
            << "lossless " << c.lossless << ", es2 " << c.openGlEs2;
    }
}

// Status 2 stands for a command line that is refused; a join that fails over its files ends with 1
// in the tests below. No show is prepared here, as the arguments alone decide. 2500 ms hold two
// chunks of 1 s and a short third, so chunk 4 is the first that does not exist.
TEST(H7CaptureChunks, ArgumentsThatCannotWorkAreRefused) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (Case c : {Case{"capture --chunk 2", "--chunk K and --chunk-length S go together"},
                   Case{"capture --chunk-length 5", "--chunk K and --chunk-length S go together"},
                   Case{"capture --to 2500 --chunk 4 --chunk-length 1", "there is no chunk 4: --from to --to holds 3 "
                                                                        "chunks of 1 s"},
                   Case{"capture --chunk 1 --chunk-length 1 --segment 1/2", "--chunk and --segment cannot be combined"},
                   Case{"capture --jobs 2", "--jobs writes a video: --video FILE is missing"},
                   Case{"capture --jobs 2 --video v.mp4 --frames f", "--jobs captures the whole span into --video only"},
                   Case{"capture --jobs 0 --video v.mp4", "bad value for --jobs: 0"},
                   Case{"join --video v.mp4", "no chunk videos given"},
                   Case{"join chunk1.mp4", "--video FILE is missing"}}) {
        const H7Result result = runH7(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments;
        // Searched for as a part of standard error, so other text may stand around it.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
    }
}

TEST(H7CaptureChunks, AJoinWithAMissingChunkSaysWhichAndWritesNothing) {
    // The show and its tone are complete, so the missing chunk is the one thing that can stop the
    // join.
    const std::string dir = movingShowWithTone("missing-chunk");
    const H7Result result = runH7("join --video joined.mp4 chunk1.mp4", dir);
    EXPECT_EQ(result.status, 1);
    // The chunk was given by its bare name; the message names it with its directory in front.
    EXPECT_NE(result.err.find("h7: no chunk video " + dir + "/chunk1.mp4\n"), std::string::npos) << result.err;
    // The folder holds what it held before: neither a joined video nor a half-made one.
    EXPECT_EQ(fileNames(dir), std::vector<std::string>{"data"});
}

}  // namespace

namespace {

// One wrong set of chunks and what the join has to say about it. The entries of said are searched
// for as parts of standard error, so one may stop before the end of its line, as the one for the
// chunk cut short does, and lines beyond them do not fail the row.
struct ChunkRow {
    const char* name;
    std::vector<std::string> chunks;  // in the order given to h7 join
    std::vector<std::string> said;    // lines of standard error
};

// Chunks of 1 s of the moving show to 2500 ms (three), and chunks that do not
// belong: of another show, size or rate, cut short, not a video at all.
TEST(H7Join, ChunksThatDoNotMakeTheSpanWholeAreNamedAndNothingIsJoined) {
    const std::string dir = movingShowWithTone("join-rows");
    const std::string other = movingShow("join-other");
    // One line more in the script makes it another show. Size, rate, span and chunk number stay
    // those of chunk 2, so that only the script can give the foreign chunk away.
    writeText(other + "/data/errortest.qms", readText(other + "/data/errortest.qms") + "circleflash 1 2 : 0 2\n");
    // Ends in "--chunk " so that the number can be added directly, with the options that differ
    // behind it.
    const std::string chunk = "capture --size 320x240 --fps 10 --to 2500 --chunk-length 1 --chunk ";
    // Asserted, as the rows below build on these files.
    for (const char* k : {"1", "2", "3"}) ASSERT_EQ(runH7(chunk + k + " --video chunk" + k + ".mp4", dir).status, 0);
    // Captured in the other show's directory but written into this one by its full path, beside
    // the chunks it is mixed with.
    ASSERT_EQ(runH7(chunk + "2 --video " + dir + "/foreign2.mp4", other).status, 0);
    ASSERT_EQ(runH7("capture --size 640x480 --fps 10 --to 2500 --chunk-length 1 --chunk 2 --video big2.mp4", dir).status, 0);
    ASSERT_EQ(runH7("capture --size 320x240 --fps 5 --to 2500 --chunk-length 1 --chunk 2 --video slow2.mp4", dir).status, 0);
    const std::string whole = readText(dir + "/chunk2.mp4");
    // The first half of chunk 2's bytes.
    writeText(dir + "/cut2.mp4", whole.substr(0, whole.size() / 2));
    // The same bytes under another name, so the join can recognise the double by its content only.
    writeText(dir + "/copy2.mp4", whole);
    writeText(dir + "/words.mp4", "not a video at all\n");
    const std::string at = dir + "/";
    // Places count from 1. A chunk left out shows up twice: chunk 3 stands in place 2, and chunk 2
    // is reported missing. Two swapped chunks are each named with the place they were given in.
    const std::vector<ChunkRow> rows = {
        {"one missing", {"chunk1.mp4", "chunk3.mp4"},
         {"h7: chunk " + at + "chunk3.mp4: it is chunk 3 of 3, given in place 2 (give them in order)",
          "h7: chunk 2 of 3 is missing"}},
        {"one doubled", {"chunk1.mp4", "chunk2.mp4", "copy2.mp4", "chunk3.mp4"},
         {"h7: chunk " + at + "copy2.mp4: it is chunk 2 again (as " + at + "chunk2.mp4)"}},
        {"two swapped", {"chunk2.mp4", "chunk1.mp4", "chunk3.mp4"},
         {"h7: chunk " + at + "chunk2.mp4: it is chunk 2 of 3, given in place 1 (give them in order)",
          "h7: chunk " + at + "chunk1.mp4: it is chunk 1 of 3, given in place 2 (give them in order)"}},
        {"one of another show", {"chunk1.mp4", "foreign2.mp4", "chunk3.mp4"},
         {"h7: chunk " + at + "foreign2.mp4: it was captured from another presentation (its script differs)"}},
        {"one of another size", {"chunk1.mp4", "big2.mp4", "chunk3.mp4"},
         {"h7: chunk " + at + "big2.mp4: its frames are 640x480 (" + at + "chunk1.mp4: 320x240)"}},
        {"one of another rate", {"chunk1.mp4", "slow2.mp4", "chunk3.mp4"},
         {"h7: chunk " + at + "slow2.mp4: its frame rate is 5/1 a second (" + at + "chunk1.mp4: 10/1)"}},
        {"one cut short", {"chunk1.mp4", "cut2.mp4", "chunk3.mp4"}, {"h7: chunk " + at + "cut2.mp4: "}},
        {"one not a video", {"chunk1.mp4", "words.mp4", "chunk3.mp4"},
         {"h7: chunk " + at + "words.mp4: not a video ffprobe reads"}},
    };
    // Taken once all the inputs are written. As each row must leave the folder equal to it, the
    // rows cannot influence one another, and a changed input is noticed as well as a file left
    // over.
    const std::map<std::string, std::string> before = folderSnapshot(dir);
    for (const ChunkRow& row : rows) {
        std::string chunks;
        for (const std::string& file : row.chunks) chunks += " " + file;
        const H7Result result = runH7("join --to 2500 --video joined.mp4" + chunks, dir);
        // Expected, not asserted, so that one failing row does not hide the rows after it.
        EXPECT_EQ(folderSnapshot(dir), before) << row.name << ": a file changed or was left";
        EXPECT_EQ(result.status, 1) << row.name;
        for (const std::string& line : row.said)
            EXPECT_NE(result.err.find(line), std::string::npos) << row.name << ": " << line << "\n" << result.err;
        EXPECT_NE(result.err.find("h7: nothing joined into " + at + "joined.mp4\n"), std::string::npos) << row.name;
        EXPECT_FALSE(std::filesystem::exists(dir + "/joined.mp4")) << row.name;
    }
    // Last, because it writes joined.mp4, which would upset the snapshot and the check that no
    // such file exists. It shows too that chunks 1 to 3 are sound, so that the refusals above come
    // from the files put among them or the order they were given in.
    EXPECT_EQ(runH7("join --to 2500 --video joined.mp4 chunk1.mp4 chunk2.mp4 chunk3.mp4", dir).status, 0)
        << "the chunks that belong join";
}

}  // namespace
