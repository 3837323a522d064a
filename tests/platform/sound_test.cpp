/*
 * Checks the sound library against the clock and against known tones: where a stream is heard
 * while it plays, skips, seeks, pauses or ends, and which failure each bad call leaves behind. The
 * fixture opens the device for each test, encodes a tone, reads it into memory and opens a stream
 * on those bytes, and most of the timing tests loop a one-second tone through an end callback that
 * counts the ends and starts the stream again. Positions come as a start number plus a frame
 * within that start. Sleeps let the device play, so most timing bounds compare with measured time,
 * not with the length asked of the sleep.
 */
#include "platform/sound.h"

#include "support/mp3_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Reads the raw bytes, whitespace included. A file that cannot be opened gives an empty vector
// rather than an error.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The position heard within the current start, in ms at the device's 44100 Hz.
int heardMs(platform::SoundStream* stream) { return int(platform::heardPosition(stream).frame * 1000 / 44100); }

// The last failure is the one the library numbered `code`: its kind and words.
::testing::AssertionResult lastFailureIs(int code) {
    // Compares only kind and text, so two numbers that share both, such as 20 and -1, cannot be
    // told apart here.
    const LoadResult last = platform::lastSoundFailure();
    const LoadResult expected = platform::soundLibraryFailure(code);
    if (last.failure == expected.failure && last.detail == expected.detail) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the last failure says \"" << last.detail << "\", not \"" << expected.detail
                                         << "\"";
}

// Atomic because a natural end may be reported while the test thread sleeps or polls, whereas an
// end passed by a skip is reported on the test's own thread.
std::atomic<int> endsSeen{0};

// Called at an end of the stream. It counts first, then starts the same stream again; without that
// start the stream would stay at its end.
signed char restartAtEnd(platform::SoundStream* stream, void*, int, int) {
    ++endsSeen;
    platform::playStream(platform::anyChannel, stream);
    return 1;
}

// Plays into SDL's dummy driver, which consumes audio at real-time speed.
class SoundTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest leave out the test body, so no test runs against a library
    // that did not start.
    void SetUp() override { ASSERT_TRUE(platform::initSound(44100, 32, 0)) << "SDL_AUDIODRIVER=dummy is expected"; }
    // Runs before gtest destroys the fixture, so the bytes a stream plays from outlive the open
    // device. One test closes the library itself, so a second close has to be harmless.
    void TearDown() override { platform::closeSound(); }

    // A tone of `seconds` as a stream; skips the test without lame.
    platform::SoundStream* open(double seconds, int rate = 44100, int channels = 2) {
        const std::string path = testDirectory() + "tone.mp3";
        if (!writeToneMp3(path, seconds, rate, channels)) {
            // GTEST_SKIP returns only from the function it stands in, so this helper just records
            // the missing encoder. Each test must look at the flag before it asserts that the
            // stream is not null, or a machine without lame would fail instead of skipping.
            lameMissing = true;
            return nullptr;
        }
        bytes = readBytes(path);
        return platform::openStream(bytes.data(), platform::streamFromMemory, int(bytes.size()));
    }

    // A one-second tone playing, started again at each of its ends.
    platform::SoundStream* playLooping() {
        platform::SoundStream* stream = open(1.0);
        if (!stream) return nullptr;
        // The counter is global and keeps its value from an earlier test in the same process, so
        // it goes back to zero before the callback can fire.
        endsSeen = 0;
        EXPECT_TRUE(platform::setStreamEndCallback(stream, restartAtEnd, 0));
        // EXPECT, not ASSERT, because a fatal assertion returns without a value and this function
        // has to return the stream.
        EXPECT_GE(platform::playStream(platform::anyChannel, stream), 0);
        return stream;
    }

    std::vector<unsigned char> bytes;  // the stream plays from these
    bool lameMissing = false;
};

}  // namespace

TEST_F(SoundTest, PositionAdvancesWithRealTime) {
    platform::SoundStream* stream = open(4.0);
    if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_NE(stream, nullptr);
    ASSERT_GE(platform::playStream(platform::anyChannel, stream), 0);
    std::this_thread::sleep_for(milliseconds(300));
    const int first = heardMs(stream);
    const auto start = std::chrono::steady_clock::now();
    int previous = first;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(milliseconds(10));
        const int now = heardMs(stream);
        ASSERT_GE(now, previous) << "the heard position never goes back while playing";
        previous = now;
    }
    const double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Shows that sound had started within the 300 ms before the measurement; a position stuck at
    // zero would pass the "never goes back" check.
    EXPECT_GT(first, 100);
    // Never ahead of real time. The dummy driver falls behind when the machine
    // is busy, so the lower bound only catches a wrong rate.
    EXPECT_LE(previous - first, 1.02 * real + 5);
    // For 1000 ms of real time the two bounds allow 700 to 1025 ms. Sound consumed at 48000 frames
    // a second would show about 1088 and fail, as would half speed at 500.
    EXPECT_GE(previous - first, 0.7 * real);
}

TEST_F(SoundTest, SkipLandsOnTheMillisecondAsked) {
    platform::SoundStream* stream = open(4.0);
    if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_NE(stream, nullptr);
    // The skip is relative, so the calls ask for 1, 998, 235 and 767 ms. Landing on 1 needs
    // rounding up: 1 ms is 44.1 frames, and 44 frames would read back as 0 ms, 45 as 1.
    for (int target : {1, 999, 1234, 2001}) {
        ASSERT_TRUE(platform::skipStream(stream, target - heardMs(stream)));
        EXPECT_EQ(heardMs(stream), target) << "before playing";
    }
    ASSERT_TRUE(platform::skipStream(stream, 60000));
    EXPECT_EQ(platform::heardPosition(stream).frame, platform::streamLength(stream))
        << "a stream not playing stops at its end";
    // The stream stands at its end, so what follows holds only if playing starts it from the
    // beginning: about 100 ms played plus 2000 skipped stays well inside the 4 seconds.
    ASSERT_GE(platform::playStream(platform::anyChannel, stream), 0);
    std::this_thread::sleep_for(milliseconds(100));
    const int before = heardMs(stream);
    ASSERT_TRUE(platform::skipStream(stream, 2000));
    const auto start = std::chrono::steady_clock::now();
    const int landed = heardMs(stream);
    EXPECT_GE(landed, before + 2000);
    EXPECT_LE(landed, before + 2005);
    std::this_thread::sleep_for(milliseconds(200));
    const int later = heardMs(stream);
    const double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(later - landed, 0.5 * real) << "and plays on from there";
    EXPECT_LE(later - landed, real + 2);
}

// A seek is heard from its very sample: the position stands at the target
// until the device reaches the new sound, then runs on from it; a pause holds
// it, a seek while paused moves it and holds it there.
TEST_F(SoundTest, SeekIsHeardFromItsSampleAndPauseHoldsIt) {
    platform::SoundStream* stream = playLooping();
    if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_NE(stream, nullptr);
    std::this_thread::sleep_for(milliseconds(150));
    // Seeks count frames across starts, each 44100 long here: 100545 is two whole starts plus
    // 12345, and starts are numbered from 1, hence play 3.
    const int64_t target = 2 * 44100 + 12345;  // frame 12345 of the third start
    ASSERT_TRUE(platform::seekStream(stream, target));
    platform::HeardPosition heard = platform::heardPosition(stream);
    EXPECT_EQ(heard.play, 3);
    EXPECT_EQ(heard.frame, 12345) << "at once, before the device has played it";
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(milliseconds(250));
    heard = platform::heardPosition(stream);
    const double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(heard.play, 3);
    EXPECT_GT(heard.frame, 12345 + 44100 * 50 / 1000) << "plays on once heard";
    // At 44.1 frames a millisecond, 250 ms of real time allows 11113 frames past the target, still
    // short of the end of this start.
    EXPECT_LE(heard.frame, 12345 + int64_t(44.1 * (real + 2)));

    ASSERT_TRUE(platform::pauseStream(stream, true));
    std::this_thread::sleep_for(milliseconds(200));  // what was handed over plays out
    const platform::HeardPosition paused = platform::heardPosition(stream);
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(platform::heardPosition(stream).frame, paused.frame) << "a pause holds the position";
    // The target is absolute, so 500 goes back from the third start to the first.
    ASSERT_TRUE(platform::seekStream(stream, 500));
    std::this_thread::sleep_for(milliseconds(200));
    heard = platform::heardPosition(stream);
    EXPECT_EQ(heard.play, 1);
    EXPECT_EQ(heard.frame, 500) << "a seek while paused stays where it landed";
    ASSERT_TRUE(platform::pauseStream(stream, false));
    std::this_thread::sleep_for(milliseconds(250));
    EXPECT_GT(platform::heardPosition(stream).frame, 500 + 44100 * 50 / 1000) << "and goes on when resumed";
    // Unlike a skip, a seek across starts does not call the end callback.
    EXPECT_EQ(endsSeen, 0) << "a seek is no end of the stream";
}

TEST_F(SoundTest, EndCallbackFiresAndTheNextStartIsHeardFromZero) {
    platform::SoundStream* stream = playLooping();
    if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_NE(stream, nullptr);
    // Leaves under 200 ms of the one-second tone, so the end comes soon; the loop below gives up
    // after about 3 seconds.
    ASSERT_TRUE(platform::skipStream(stream, 800));
    for (int wait = 0; wait < 300 && endsSeen == 0; ++wait) std::this_thread::sleep_for(milliseconds(10));
    ASSERT_EQ(endsSeen, 1);
    // Polling may notice the end some 10 ms after the callback ran, which the margin of 10 below
    // allows for.
    const auto endSeen = std::chrono::steady_clock::now();
    // The callback comes as the last frames go to the device; the start is heard a buffer or two later.
    std::this_thread::sleep_for(milliseconds(150));
    const platform::HeardPosition restarted = platform::heardPosition(stream);
    const double sinceEnd = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - endSeen).count();
    EXPECT_EQ(restarted.play, 2);
    // From 0 again: no more than what played since (a loaded machine lets more pass than the sleep).
    EXPECT_LE(restarted.frame * 1000 / 44100, sinceEnd + 10);
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_GE(heardMs(stream), int(restarted.frame * 1000 / 44100) + 150);
    EXPECT_EQ(endsSeen, 1);
}

TEST_F(SoundTest, SkipPastTheEndEndsThePlayAndGoesOnInTheNextStart) {
    platform::SoundStream* stream = playLooping();
    if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_NE(stream, nullptr);
    const int64_t length = platform::streamLength(stream);
    const platform::HeardPosition before = platform::heardPosition(stream);
    // 2500 ms is 110250 frames. From frame 0 of a 44100-frame start it passes two ends and lands
    // on frame 22050 of the start two later. The callback calls playStream from inside this skip,
    // so the library has to allow that.
    ASSERT_TRUE(platform::skipStream(stream, 2500));
    EXPECT_EQ(endsSeen, 2) << "two ends passed, each told on this thread";
    const platform::HeardPosition after = platform::heardPosition(stream);
    EXPECT_EQ(after.play, before.play + 2);
    const int64_t skipped = (after.play - before.play) * length + after.frame - before.frame;
    EXPECT_GE(skipped, 2500 * 441 / 10);
    EXPECT_LE(skipped, 2510 * 441 / 10) << "the rest of the skip goes on in the new start";

    // Without a callback that starts it again the stream stays at its end.
    ASSERT_TRUE(platform::setStreamEndCallback(stream, nullptr, 0));
    ASSERT_TRUE(platform::skipStream(stream, 5000));
    EXPECT_EQ(platform::heardPosition(stream).frame, length);
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(platform::heardPosition(stream).frame, length);
    EXPECT_EQ(endsSeen, 2);
}

TEST_F(SoundTest, DecodesOtherRatesAndMonoToTheSameLength) {
    struct Case {
        int rate;
        int channels;
    };
    for (Case c : {Case{44100, 2}, Case{22050, 1}, Case{48000, 2}}) {
        SCOPED_TRACE(c.rate);
        platform::SoundStream* stream = open(1.5, c.rate, c.channels);
        if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
        ASSERT_NE(stream, nullptr);
        // Length is counted at the device's rate, whatever the file's: 66150 frames for 1.5
        // seconds, give or take 30 ms (1323 frames).
        EXPECT_NEAR(platform::streamLength(stream), 1.5 * 44100, 30 * 44.1);
        // Without a device, as offline rendering decodes it: the same samples.
        std::vector<int16_t> samples;
        ASSERT_TRUE(platform::decodeSound(bytes.data(), int(bytes.size()), 44100, samples));
        // Samples are interleaved stereo, even from a mono file, so two make one frame.
        EXPECT_EQ(int64_t(samples.size() / 2), platform::streamLength(stream));
        EXPECT_EQ(platform::heardPosition(stream).length, platform::streamLength(stream)) << "once decoded";
    }
}

TEST_F(SoundTest, FailuresGiveTheirCodes) {
    const unsigned char text[] = "this is not an mp3 file at all, just some text";
    EXPECT_EQ(platform::openStream(text, platform::streamFromMemory, int(sizeof text)), nullptr);
    EXPECT_TRUE(lastFailureIs(platform::soundUnknownFormat));
    // A null stream must leave the recorded failure alone, so that a caller who plays and sets
    // callbacks without checking can still report why opening failed.
    EXPECT_EQ(platform::playStream(platform::anyChannel, nullptr), -1);
    EXPECT_TRUE(lastFailureIs(platform::soundUnknownFormat)) << "a stream that did not open keeps its reason";
    EXPECT_FALSE(platform::setStreamEndCallback(nullptr, nullptr, 0));
    EXPECT_TRUE(lastFailureIs(platform::soundUnknownFormat));
    EXPECT_FALSE(platform::setPan(32, platform::stereoPan));
    EXPECT_TRUE(lastFailureIs(platform::soundInvalidParameter));
    platform::closeSound();
    // The same text now fails for another reason: the closed library is reported, not the unknown
    // format.
    EXPECT_EQ(platform::openStream(text, platform::streamFromMemory, int(sizeof text)), nullptr);
    EXPECT_TRUE(lastFailureIs(platform::soundNotInitialised));
    std::vector<int16_t> samples;
    EXPECT_FALSE(platform::decodeSound(text, int(sizeof text), 44100, samples)) << "no device needed to fail";
    EXPECT_TRUE(lastFailureIs(platform::soundUnknownFormat));
    EXPECT_TRUE(samples.empty());
}

// What the engine prints for a failure is the library's own text; what it
// decides on is the kind.
TEST(SoundLibraryFailure, GivesTheLibrarysTextsAndKinds) {
    struct Case {
        int code;
        LoadFailure kind;
        const char* text;
    };
    // Texts are compared to the letter, including the double space in the second and the trailing
    // space after "memory".
    for (Case c : {Case{0, LoadFailure::none, "No errors"},
                   Case{1, LoadFailure::noDevice, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
                   Case{3, LoadFailure::noDevice, "Error initializing output device."},
                   Case{10, LoadFailure::damaged, "Unknown file format"},
                   Case{11, LoadFailure::unreadable, "Error loading file"},
                   Case{12, LoadFailure::outOfMemory, "Not enough memory "},
                   Case{19, LoadFailure::noDevice, "Required Mediaplayer codec is not installed"},
                   Case{20, LoadFailure::noDevice, "Unknown error"},
                   Case{-1, LoadFailure::noDevice, "Unknown error"}}) {
        const LoadResult failure = platform::soundLibraryFailure(c.code);
        EXPECT_EQ(failure.failure, c.kind) << c.code;
        EXPECT_EQ(failure.detail, c.text) << c.code;
        EXPECT_EQ(failure.file, "") << "the caller names the file";
    }
}

TEST(Sound, NoDeviceFailsToInitialise) {
    // Set before initSound, as SDL reads the variable when audio starts, and without the fixture,
    // whose SetUp needs a working driver. The value stays for the rest of the process, so this
    // test comes after those that use the dummy driver.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(platform::initSound(44100, 32, 0));
    EXPECT_TRUE(lastFailureIs(platform::soundDeviceFailed));
}
