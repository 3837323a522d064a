// The soundtrack decoded on its own thread: what a reader takes while the
// decoder is still at work is the whole decode's, frame for frame, and the
// failures are the whole decode's too.
#include "platform/decoded_sound.h"

#include "platform/sound.h"
#include "support/mp3_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int rate = 44100;

std::vector<unsigned char> toneMp3(const std::string& name, double seconds) {
    const std::string path = testDirectory() + name;
    if (!writeToneMp3(path, seconds)) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<int16_t> decodedWhole(const std::vector<unsigned char>& bytes) {
    std::vector<int16_t> samples;
    platform::decodeSound(bytes.data(), int(bytes.size()), rate, samples);
    return samples;
}

// Takes the sound in steps of `step` frames as they come, as the mixer does.
struct Taken {
    std::vector<int16_t> samples;
    bool sawItUnfinished = false;
};
Taken takeAsDecoded(const platform::DecodedSound& sound, int64_t step) {
    Taken taken;
    for (int64_t frame = 0;;) {
        const platform::DecodedSound::Ready ready = sound.waitFor(frame + step);
        taken.sawItUnfinished |= !ready.complete;
        const int64_t count = std::min(step, ready.frames - frame);
        sound.read(frame, count, [&](const int16_t* samples, int64_t frames) {
            taken.samples.insert(taken.samples.end(), samples, samples + frames * 2);
        });
        frame += count;
        if (ready.complete && frame == ready.frames) return taken;
    }
}

std::atomic<bool> streamEnded{false};

signed char noteEnd(platform::SoundStream*, void*, int, int) {
    streamEnded = true;
    return 1;
}

}  // namespace

TEST(DecodedSound, WhatIsTakenWhileDecodingIsTheWholeDecode) {
    const std::vector<unsigned char> bytes = toneMp3("long.mp3", 30.0);
    if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
    const std::vector<int16_t> whole = decodedWhole(bytes);
    ASSERT_NEAR(double(whole.size() / 2), 30.0 * rate, 2.0);
    for (int64_t step : {1, 1024, 100000}) {
        SCOPED_TRACE(step);
        const platform::DecodedSound sound(bytes.data(), int(bytes.size()), rate);
        const Taken taken = takeAsDecoded(sound, step);
        EXPECT_TRUE(taken.sawItUnfinished) << "the reader ran ahead of the decoder and waited";
        EXPECT_TRUE(sound.result().ok()) << sound.result().detail;
        EXPECT_TRUE(taken.samples == whole) << "frame for frame";
        EXPECT_TRUE(sound.whole() == whole);
    }
}

TEST(DecodedSound, DamagedDataFailsAsTheWholeDecodeDoes) {
    const unsigned char text[] = "this is not an mp3 file at all, just some text";
    const platform::DecodedSound notMp3(text, int(sizeof text), rate);
    const platform::DecodedSound::Ready nothing = notMp3.waitFor(1);
    EXPECT_TRUE(nothing.complete);
    EXPECT_EQ(nothing.frames, 0);
    EXPECT_EQ(notMp3.result().failure, LoadFailure::damaged);
    EXPECT_EQ(notMp3.result().detail, "Unknown file format");

    std::vector<unsigned char> bytes = toneMp3("cut.mp3", 4.0);
    if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
    bytes.resize(bytes.size() / 2);
    const platform::DecodedSound cut(bytes.data(), int(bytes.size()), rate);
    EXPECT_TRUE(takeAsDecoded(cut, 4096).samples == decodedWhole(bytes)) << "the sound before the cut";
    EXPECT_TRUE(cut.result().ok()) << cut.result().detail;
}

// The sanitizers watch the decoder stop half-way and its thread end.
TEST(DecodedSound, GoesAwayWhileStillDecoding) {
    const std::vector<unsigned char> bytes = toneMp3("stopped.mp3", 30.0);
    if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
    for (int64_t frames : {0, 1, 5 * rate}) {
        const platform::DecodedSound sound(bytes.data(), int(bytes.size()), rate);
        EXPECT_GE(sound.waitFor(frames).frames, frames);
    }
}

// SDL's disk driver without its delay pulls frames as fast as it can write
// them, so the mixer runs ahead of the decoder from the first buffer on: it
// must wait for each frame, and the file holds the whole decode.
TEST(DecodedSound, AStreamPlayedAtOnceSoundsAsTheWholeDecode) {
    const std::vector<unsigned char> bytes = toneMp3("played.mp3", 20.0);
    if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
    const std::vector<int16_t> whole = decodedWhole(bytes);
    const std::string played = testDirectory() + "played.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const bool opened = platform::initSound(rate, 1, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(opened) << "SDL's disk audio driver";
    platform::SoundStream* stream = platform::openStream(bytes.data(), platform::streamFromMemory, int(bytes.size()));
    ASSERT_NE(stream, nullptr);
    streamEnded = false;
    platform::setStreamEndCallback(stream, noteEnd, 0);
    ASSERT_EQ(platform::playStream(platform::anyChannel, stream), 0);
    for (int wait = 0; wait < 2000 && !streamEnded; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    platform::closeSound();
    ASSERT_TRUE(streamEnded);
    // The driver writes silence while the device waits for its first play,
    // in whole buffers; the stream follows.
    std::ifstream in(played, std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> heard(file.size() / sizeof(int16_t));
    std::memcpy(heard.data(), file.data(), heard.size() * sizeof(int16_t));
    const auto firstSound = std::find_if(heard.begin(), heard.end(), [](int16_t sample) { return sample != 0; });
    const auto firstInStream = std::find_if(whole.begin(), whole.end(), [](int16_t sample) { return sample != 0; });
    const ptrdiff_t start = (firstSound - heard.begin()) - (firstInStream - whole.begin());
    ASSERT_GE(start, 0);
    ASSERT_GE(heard.size() - size_t(start), whole.size()) << "the stream was played to its end";
    const auto differs = std::mismatch(whole.begin(), whole.end(), heard.begin() + start);
    EXPECT_TRUE(differs.first == whole.end()) << "frame for frame; it differs at frame "
                                              << (differs.first - whole.begin()) / 2;
}
