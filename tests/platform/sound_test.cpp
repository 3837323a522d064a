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

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays into SDL's dummy driver, which consumes audio at real-time speed.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::initSound(44100, 32, 0)) << "SDL_AUDIODRIVER=dummy is expected"; }
    void TearDown() override { platform::closeSound(); }

    // A tone of `seconds` as a stream; skips the test without lame.
    platform::SoundStream* open(double seconds, int rate = 44100, int channels = 2) {
        const std::string path = testDirectory() + "tone.mp3";
        if (!writeToneMp3(path, seconds, rate, channels)) {
            lameMissing = true;
            return nullptr;
        }
        bytes = readBytes(path);
        return platform::openStream(bytes.data(), platform::streamFromMemory, int(bytes.size()));
    }

    std::vector<unsigned char> bytes;  // the stream plays from these
    bool lameMissing = false;
};

std::atomic<int> endsSeen{0};

signed char restartAtEnd(platform::SoundStream* stream, void*, int, int) {
    ++endsSeen;
    platform::playStream(platform::anyChannel, stream);
    return 1;
}

}  // namespace

TEST_F(SoundTest, PositionAdvancesWithRealTime) {
    platform::SoundStream* stream = open(4.0);
    if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_NE(stream, nullptr);
    ASSERT_GE(platform::playStream(platform::anyChannel, stream), 0);
    std::this_thread::sleep_for(milliseconds(300));
    const int first = platform::streamTime(stream);
    const auto start = std::chrono::steady_clock::now();
    int previous = first;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(milliseconds(10));
        const int now = platform::streamTime(stream);
        ASSERT_GE(now, previous) << "the heard position never goes back while playing";
        previous = now;
    }
    const double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(first, 100);
    // Never ahead of real time. The dummy driver falls behind when the machine
    // is busy, so the lower bound only catches a wrong rate.
    EXPECT_LE(previous - first, 1.02 * real + 5);
    EXPECT_GE(previous - first, 0.7 * real);
}

TEST_F(SoundTest, SeekLandsOnTheMillisecondAsked) {
    platform::SoundStream* stream = open(4.0);
    if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_NE(stream, nullptr);
    for (int target : {1, 999, 1234, 2001}) {
        ASSERT_TRUE(platform::setStreamTime(stream, target));
        EXPECT_EQ(platform::streamTime(stream), target) << "before playing";
    }
    ASSERT_GE(platform::playStream(platform::anyChannel, stream), 0);
    std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(platform::setStreamTime(stream, 2500));
    const auto start = std::chrono::steady_clock::now();
    const int landed = platform::streamTime(stream);
    EXPECT_GE(landed, 2500);
    EXPECT_LE(landed, 2502);
    std::this_thread::sleep_for(milliseconds(200));
    const int later = platform::streamTime(stream);
    const double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(later - 2500, 0.5 * real) << "and plays on from there";
    EXPECT_LE(later - 2500, real + 2);
}

TEST_F(SoundTest, EndCallbackFiresAndPlaybackStartsAgainAtZero) {
    platform::SoundStream* stream = open(1.0);
    if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_NE(stream, nullptr);
    endsSeen = 0;
    ASSERT_TRUE(platform::setStreamEndCallback(stream, restartAtEnd, 0));
    ASSERT_GE(platform::playStream(platform::anyChannel, stream), 0);
    ASSERT_TRUE(platform::setStreamTime(stream, 800));
    for (int wait = 0; wait < 300 && endsSeen == 0; ++wait) std::this_thread::sleep_for(milliseconds(10));
    ASSERT_EQ(endsSeen, 1);
    // The callback comes as the last frames go to the device; the start is heard a buffer or two later.
    std::this_thread::sleep_for(milliseconds(150));
    const int restarted = platform::streamTime(stream);
    EXPECT_LT(restarted, 150);
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_GE(platform::streamTime(stream), restarted + 150);
    EXPECT_EQ(endsSeen, 1);
}

TEST_F(SoundTest, DecodesOtherRatesAndMonoToTheSameLength) {
    // A seek past the end stops at the end, which shows the decoded length.
    struct Case {
        int rate;
        int channels;
    };
    for (Case c : {Case{44100, 2}, Case{22050, 1}, Case{48000, 2}}) {
        SCOPED_TRACE(c.rate);
        platform::SoundStream* stream = open(1.5, c.rate, c.channels);
        if (lameMissing) GTEST_SKIP() << "lame is needed to make the MP3";
        ASSERT_NE(stream, nullptr);
        ASSERT_TRUE(platform::setStreamTime(stream, 60000));
        EXPECT_NEAR(platform::streamTime(stream), 1500, 30);
    }
}

TEST_F(SoundTest, FailuresGiveTheirCodes) {
    const unsigned char text[] = "this is not an mp3 file at all, just some text";
    EXPECT_EQ(platform::openStream(text, platform::streamFromMemory, int(sizeof text)), nullptr);
    EXPECT_EQ(platform::soundError(), platform::soundUnknownFormat);
    EXPECT_EQ(platform::playStream(platform::anyChannel, nullptr), -1);
    EXPECT_EQ(platform::soundError(), platform::soundUnknownFormat) << "a stream that did not open keeps its reason";
    EXPECT_FALSE(platform::setStreamEndCallback(nullptr, nullptr, 0));
    EXPECT_EQ(platform::soundError(), platform::soundUnknownFormat);
    EXPECT_FALSE(platform::setPan(32, platform::stereoPan));
    EXPECT_EQ(platform::soundError(), platform::soundInvalidParameter);
    platform::closeSound();
    EXPECT_EQ(platform::openStream(text, platform::streamFromMemory, int(sizeof text)), nullptr);
    EXPECT_EQ(platform::soundError(), platform::soundNotInitialised);
}

TEST(Sound, NoDeviceFailsToInitialise) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(platform::initSound(44100, 32, 0));
    EXPECT_EQ(platform::soundError(), platform::soundDeviceFailed);
}
