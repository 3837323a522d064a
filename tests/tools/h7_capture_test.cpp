// h7 capture: the presentation rendered offscreen, frame by frame.
#include "support/gl_test.h"
#include "support/jpeg_fixture.h"
#include "media/soundtrack_file.h"
#include "platform/sound.h"
#include "support/mp3_fixture.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A presentation in a directory of its own: a red full-view picture from 1 s
// to 2 s over spectacle lines seeded at 0 s (their pool is pseudo-random, so
// any drift between runs shows).
std::string smallPresentation(const std::string& name) {
    // The scene script names its picture as data/red.jpg, a path relative to the directory passed
    // to runH7, so the JPEG has to be copied in under exactly that name.
    const std::string dir = makeDataDirectory(name);
    const std::string red = writeJpeg(name + "-red.jpg", 64, 64, [](int, int) { return Rgb{230, 20, 20}; });
    fs::copy_file(red, dir + "/data/red.jpg");
    writeText(dir + "/data/errortest.qms",
              "createColorRGB 0 : 255 200 0\n"
              "loadImage 0 data/red.jpg\n"
              "resetLineSpekakel 0 0 0 -3\n"
              "drawLineSpektakel 0 3 60 0 0.8\n"
              "drawFullscreenPicture 0 1 2\n");
    return dir;
}

// The mean colour of a 640 x 480 PPM frame's middle (a quarter of each side in).
Rgb middleOfFrame(const std::string& path) {
    // The frame is read whole and indexed as bytes: a 15-byte header, then 640 * 480 * 3 bytes of
    // pixels.
    const std::string ppm = readText(path);
    const std::string header = "P6\n640 480\n255\n";
    EXPECT_EQ(ppm.substr(0, header.size()), header);
    EXPECT_EQ(ppm.size(), header.size() + 640 * 480 * 3) << path;
    // EXPECT_EQ records a failure but lets the function run on, and an ASSERT cannot be used in a
    // function that returns a value. This return keeps the loop below from indexing past a short
    // file.
    if (ppm.size() != header.size() + 640 * 480 * 3) return {};
    long sum[3] = {0, 0, 0};
    long count = 0;
    // Every fourth pixel both ways: 60 rows by 80 columns, 4800 samples. The margin keeps the
    // picture's edges out of the mean.
    for (int y = 120; y < 360; y += 4)
        for (int x = 160; x < 480; x += 4, ++count)
            for (int c = 0; c < 3; ++c) {
                // For y = 120, x = 160, c = 0 this is 15 + (120 * 640 + 160) * 3 = 230895. Rows
                // are packed, with no padding between them.
                const size_t at = header.size() + (size_t(y) * 640 + size_t(x)) * 3 + size_t(c);
                // Plain char may be signed, and a red of 230 would then be summed as -26.
                sum[c] += static_cast<unsigned char>(ppm[at]);
            }
    return {int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)};
}

// Both runs share one data directory and differ in the frame directory alone, so any difference in
// the pictures comes from the rendering.
TEST(H7Capture, TheSameFramesComeOutByteForByte) {
    const std::string dir = smallPresentation("determinism");
    for (const char* frames : {"first", "second"}) {
        const H7Result result = runH7(std::string("capture --fps 20 --to 1500 --frames ") + frames, dir);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    const std::vector<std::string> names = fileNames(dir + "/first");
    // A frame every 50 ms with both ends included: 1500 / 50 + 1 = 31.
    ASSERT_EQ(names.size(), 31u) << "frames 0 to 1500 ms at 20 fps";
    EXPECT_EQ(names.front(), "0000000.ppm");
    EXPECT_EQ(names.back(), "0001500.ppm");
    EXPECT_EQ(fileNames(dir + "/second"), names);
    // The files are compared inside EXPECT_TRUE, so a mismatch reports the frame's name and does
    // not dump two binary pictures into the log.
    for (const std::string& name : names)
        EXPECT_TRUE(readText(dir + "/first/" + name) == readText(dir + "/second/" + name)) << name;
}

// The times are given out of order on purpose, one of them between two frames: 250 ms is frame 15
// and 1500 ms is frame 90, but 1005 ms lies between frame 60 at 1000 ms and frame 61 at 1016 ms,
// so the later one is written.
TEST(H7Capture, AtWritesTheFirstFrameAtOrAfterEachTime) {
    const std::string dir = smallPresentation("at");
    // At 60 fps the frames fall on 1000, 1016, 1033 ... ms.
    const H7Result result = runH7("capture --at 1500,250,1005 --frames shots", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    // File names carry the frame's own time, not the time asked for, hence 0001016. The padding to
    // seven digits makes name order the same as time order.
    EXPECT_EQ(fileNames(dir + "/shots"),
              (std::vector<std::string>{"0000250.ppm", "0001016.ppm", "0001500.ppm"}));
    EXPECT_TRUE(near(middleOfFrame(dir + "/shots/0001500.ppm"), Rgb{230, 20, 20}, 12)) << "the red picture";
    const Rgb before = middleOfFrame(dir + "/shots/0000250.ppm");
    // The tolerance is wider here than for the match above, so the frame has to be clearly
    // different from red, not just slightly off it.
    EXPECT_FALSE(near(before, Rgb{230, 20, 20}, 40)) << "no picture before 1 s";
}

TEST(H7Capture, TheConsoleFileHoldsEveryLineAsPrinted) {
    const std::string dir = smallPresentation("console");
    const H7Result result = runH7("capture --fps 10 --to 500 --console lines.txt", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string lines = readText(dir + "/lines.txt");
    // These texts follow from the script in smallPresentation and change with it. The reset line
    // prints the three numbers after its time, and the three commands that carry a time make up
    // the 3 timesteps. Each line is searched for separately, so their order is not tested.
    for (const char* line : {"qmrs scriptColors[0] 255 200 0 \n", "image[0] texture[3] loaded : [data/red.jpg]\n",
                             "resetLinespektakel: 0.000000 0.000000 -3.000000\n", "qmrs loaded: 3 timesteps\n"})
        EXPECT_NE(lines.find(line), std::string::npos) << line << "in:\n" << lines;
}

TEST(H7Capture, AMissingScriptEndsWithStatusOne) {
    // The directory is left without an errortest.qms, which is the whole setup of this case.
    const std::string dir = makeDataDirectory("noscript");
    const H7Result result = runH7("capture --to 100", dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("helix7: cannot open scene script data/errortest.qms: No such file or directory\n"),
              std::string::npos)
        << result.err;
}

TEST(H7Capture, TheVideoHasOnePictureStreamAndTheSoundOfItsSpan) {
    struct Case {
        const char* name;
        double trackSeconds;
        const char* span;
        double audioSeconds;
        double videoSeconds;
    };
    // The picture stream is one frame longer than the span because the frame at --to is included:
    // 1000 to 3000 ms at 25 fps is 51 frames of 40 ms, 2.04 s, and 0 to 3000 ms is 76 frames, 3.04
    // s. The sound lasts just the span, cut from the 4 s track or repeated from the 1 s one.
    for (Case c : {Case{"a piece of a longer track", 4.0, "--from 1000 --to 3000", 2.0, 2.04},
                   Case{"a shorter track looped", 1.0, "--to 3000", 3.0, 3.04}}) {
        SCOPED_TRACE(c.name);
        // The same name is used in each pass, and fs::copy_file throws when its target exists, so
        // makeDataDirectory must give a directory without the last pass's red.jpg.
        const std::string dir = smallPresentation("video");
        ASSERT_TRUE(writeToneMp3(dir + "/data/1.mp3", c.trackSeconds));
        const H7Result result = runH7(std::string("capture --fps 25 ") + c.span + " --video clip.mp4", dir);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string report = testDirectory() + "probe.txt";
        // The compact format puts each stream on one line as key=value pairs joined by '|', and
        // p=0 drops the section name in front.
        ASSERT_EQ(std::system(("ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,pix_fmt,"
                               "duration -of compact=p=0 '" + dir + "/clip.mp4' > '" + report + "'")
                                  .c_str()),
                  0);
        const std::string streams = readText(report);
        std::vector<std::string> lines;
        // Splits at line ends; text after the last newline would be dropped, which is fine as
        // ffprobe ends each line with one.
        for (size_t begin = 0, end; (end = streams.find('\n', begin)) != std::string::npos; begin = end + 1)
            lines.push_back(streams.substr(begin, end - begin));
        // This must stay an ASSERT, since lines[0] and lines[1] are read below.
        ASSERT_EQ(lines.size(), 2u) << streams;
        // ffprobe prints fields in its own order, not in that of the request, so codec_name comes
        // before codec_type here.
        EXPECT_NE(lines[0].find("codec_name=h264|codec_type=video|width=640|height=480|pix_fmt=yuv420p"),
                  std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("codec_type=audio"), std::string::npos) << lines[1];
        // The 9 is the length of "duration=". atof stops at the first character that is not part
        // of the number, so fields after it do no harm.
        const double audioSeconds = std::atof(lines[1].substr(lines[1].find("duration=") + 9).c_str());
        EXPECT_NEAR(audioSeconds, c.audioSeconds, 0.1) << "the soundtrack of the span";
        const double videoSeconds = std::atof(lines[0].substr(lines[0].find("duration=") + 9).c_str());
        EXPECT_NEAR(videoSeconds, c.videoSeconds, 0.05) << "a frame every 40 ms";
    }
}

// The video holds the frames written, the right way up and in their colours:
// a picture red above and blue below, decoded against the PPM frames.
TEST(H7Capture, TheVideoShowsTheFramesWritten) {
    // The colours change at row 32, a multiple of 16, so no JPEG block holds both and neither half
    // bleeds into the other.
    const std::string picture = writeJpeg("halves.jpg", 64, 64, [](int, int y) {
        return y < 32 ? Rgb{230, 20, 20} : Rgb{20, 40, 230};
    });
    // The option is appended straight to the command line, so it brings its own leading space. The
    // empty string selects the default encoding.
    for (const char* encoding : {"", " --lossless"}) {
        SCOPED_TRACE(*encoding ? encoding : "lossy");
        const std::string dir = makeDataDirectory("video-pictures");
        fs::copy_file(picture, dir + "/data/halves.jpg");
        writeText(dir + "/data/errortest.qms", "loadImage 0 data/halves.jpg\ndrawFullscreenPicture 0 0 2\n");
        const H7Result result =
            runH7(std::string("capture --size 320x240 --fps 10 --to 200 --frames f --video v.mp4") + encoding, dir);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string decoded = testDirectory() + "decoded.rgb";
        // Raw rgb24 has no headers or padding, so picture i starts at byte i * frameBytes of the
        // decoded file.
        const std::string command =
            "ffmpeg -v error -i '" + dir + "/v.mp4' -f rawvideo -pix_fmt rgb24 -y '" + decoded + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string video = readText(decoded);
        constexpr size_t frameBytes = 320 * 240 * 3;
        const std::vector<std::string> names = fileNames(dir + "/f");
        // Frames at 0, 100 and 200 ms.
        ASSERT_EQ(names.size(), 3u);
        // The comparison below indexes the video by frame number, so its size has to be proven
        // first.
        ASSERT_EQ(video.size(), names.size() * frameBytes) << "one picture per frame written";
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string ppm = readText(dir + "/f/" + names[i]);
            ASSERT_GE(ppm.size(), frameBytes);
            // Counting back from the end of the file skips the PPM header without parsing it.
            const char* frame = ppm.data() + ppm.size() - frameBytes;
            double difference = 0;
            for (size_t at = 0; at < frameBytes; ++at)
                difference += std::abs(int(static_cast<unsigned char>(video[i * frameBytes + at])) -
                                       int(static_cast<unsigned char>(frame[at])));
            // ffmpeg's own conversion back to RGB alone is about 2 off; upside
            // down or with the chroma planes swapped, the halves are 100 off.
            EXPECT_LT(difference / frameBytes, 4.0) << "mean difference from " << names[i];
        }
    }
}

// How many times a soundtrack of `trackFrames` ends by `timeMs`: where the
// frame's time passes each multiple of its length.
int64_t endsBy(int64_t timeMs, int64_t trackFrames) { return timeMs * soundtrackRate / (1000 * trackFrames); }

// The length is measured by decoding, not taken from the seconds asked for, because MP3 stores
// whole blocks of samples and the decoded track can be longer than the tone. endsBy divides by the
// result, so it must not be 0.
int64_t decodedFrames(const std::string& mp3) {
    const std::string bytes = readText(mp3);
    std::vector<int16_t> samples;
    EXPECT_TRUE(platform::decodeSound(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                      soundtrackRate, samples));
    // The samples are interleaved stereo, two to a frame.
    return int64_t(samples.size() / 2);
}

TEST(H7Capture, AOneSecondSoundtrackLoopsAndTheShowRunsTo186Seconds) {
    const std::string dir = makeDataDirectory("short-track");
    ASSERT_TRUE(writeToneMp3(dir + "/data/1.mp3", 1.0));
    const std::string red = writeJpeg("short-track-red.jpg", 64, 64, [](int, int) { return Rgb{230, 20, 20}; });
    fs::copy_file(red, dir + "/data/red.jpg");
    // The picture appears at 184 s, far beyond the one-second track, so seeing it proves that the
    // show's time does not stop or restart with the sound.
    writeText(dir + "/data/errortest.qms", "loadImage 0 data/red.jpg\ndrawFullscreenPicture 0 184 187\n");
    const H7Result result = runH7("capture --fps 1 --at 1000,185000 --frames shots --console lines.txt", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(near(middleOfFrame(dir + "/shots/0185000.ppm"), Rgb{230, 20, 20}, 12)) << "the time ran on to 185 s";
    EXPECT_FALSE(near(middleOfFrame(dir + "/shots/0001000.ppm"), Rgb{230, 20, 20}, 40));
    // The last frame drawn is the first after the end, at 187 s.
    const int64_t ends = endsBy(187000, decodedFrames(dir + "/data/1.mp3"));
    // Keeps the next check meaningful: 180 ends by 187 s need a track of at most about 1.04 s.
    EXPECT_GE(ends, 180);
    EXPECT_EQ(streamEnds(result.out), ends) << "an end at each loop of the track";
    // The text printed for an end is 16 bytes long, so the total size shows whether anything else
    // reached standard output.
    EXPECT_EQ(result.out.size(), size_t(ends) * 16) << "and nothing else:\n" << result.out;
}

TEST(H7Capture, WithoutToItStopsAtTheScriptsEndShow) {
    const std::string dir = makeDataDirectory("end-show");
    // At 2 fps the frames are 500 ms apart, so an end at 2.5 s gives six of them, the one at 2500
    // ms included.
    writeText(dir + "/data/errortest.qms", "endShow 2.5\nclearColor 0 0 0 1\n");
    const H7Result result = runH7("capture --fps 2 --frames shots", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(fileNames(dir + "/shots"), (std::vector<std::string>{"0000000.ppm", "0000500.ppm", "0001000.ppm",
                                                                   "0001500.ppm", "0002000.ppm", "0002500.ppm"}));
    EXPECT_NE(result.err.find("stopped at the end of the show, 2500 ms"), std::string::npos) << result.err;
    // An explicit --to overrides the script's end: the run still succeeds, and the message on
    // standard error is the sole sign of it.
    const H7Result beyond = runH7("capture --fps 2 --from 3000 --to 3000 --frames late", dir);
    EXPECT_EQ(beyond.status, 0) << beyond.err;
    EXPECT_NE(beyond.err.find("--to 3000 is past the end of the show at 2500 ms"), std::string::npos) << beyond.err;
}

TEST(H7Capture, TwoCapturesOfAShortSoundtrackPrintTheSameBytes) {
    const std::string dir = smallPresentation("short-determinism");
    ASSERT_TRUE(writeToneMp3(dir + "/data/1.mp3", 0.15));
    std::string printed[2];
    for (int run = 0; run < 2; ++run) {
        const H7Result result =
            runH7("capture --fps 30 --to 3000 --console lines" + std::to_string(run) + ".txt", dir);
        ASSERT_EQ(result.status, 0) << result.err;
        printed[run] = result.out;
    }
    // Frames at 30 fps: the last one drawn, the first after 3000 ms, is at 3033 ms.
    const int64_t ends = endsBy(3033, decodedFrames(dir + "/data/1.mp3"));
    // With a 0.15 s track there are several frames to each loop, and 15 ends by 3033 ms allow a
    // decoded length of up to about 0.2 s.
    EXPECT_GE(ends, 15);
    // Checked against the computed count first; two runs that both printed nothing would pass the
    // equality below.
    EXPECT_EQ(streamEnds(printed[0]), ends);
    EXPECT_EQ(printed[1], printed[0]);
    const std::string console = readText(dir + "/lines0.txt");
    EXPECT_NE(console.find("qmrs loaded"), std::string::npos) << console;
    EXPECT_EQ(readText(dir + "/lines1.txt"), console);
}

// The mean colour of the middle of a JPEG, a quarter of each side in.
Rgb middleOfPicture(const std::string& jpeg) {
    const std::string ppm = testDirectory() + "picture.ppm";
    // djpeg writes a colour JPEG as a binary PPM, the P6 that the header check expects.
    EXPECT_EQ(std::system(("djpeg '" + jpeg + "' > '" + ppm + "'").c_str()), 0);
    const std::string bytes = readText(ppm);
    int width = 0, height = 0, offset = 0;
    // %n stores the number of characters read so far and is not counted in the result, so a full
    // match returns 2.
    EXPECT_EQ(std::sscanf(bytes.c_str(), "P6 %d %d 255%n", &width, &height, &offset), 2);
    // One whitespace byte separates the 255 from the pixels. For "P6\n640 480\n255\n" the offset
    // is 14 and the raster starts at 15.
    const size_t raster = size_t(offset) + 1;
    long sum[3] = {0, 0, 0};
    long count = 0;
    for (int y = height / 4; y < height * 3 / 4; y += 2)
        for (int x = width / 4; x < width * 3 / 4; x += 2, ++count)
            for (int c = 0; c < 3; ++c) {
                const size_t at = raster + (size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c);
                sum[c] += static_cast<unsigned char>(bytes[at]);
            }
    return {int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)};
}

TEST(H7Capture, TheSamplePresentationShowsItsTitleCard) {
    const fs::path root = HELIX7_SOURCE_DIR;
    // A missing sample presentation fails this test; it is not skipped.
    ASSERT_TRUE(fs::exists(root / "data/errortest.qms")) << "no sample presentation in " << root;
    // The run works inside the source tree, so the frames are sent to the test directory instead.
    const std::string shots = testDirectory() + "sample";
    const H7Result result = runH7("capture --fps 10 --at 10000,15000 --frames '" + shots + "'", root.string());
    ASSERT_EQ(result.status, 0) << result.err;
    // The script shows the title card from 14 s to 16 s, the title world before it.
    const Rgb card = middleOfPicture((root / "data/pictures/title.jpg").string());
    EXPECT_TRUE(near(middleOfFrame(shots + "/0015000.ppm"), card, 6));
    EXPECT_FALSE(near(middleOfFrame(shots + "/0010000.ppm"), card, 6));
}

}  // namespace
