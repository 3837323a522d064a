// The soundtrack decoded on its own thread: what a reader takes while the
// decoder is still at work is the whole decode's, frame for frame, and the
// failures are the whole decode's too.
#include "platform/decoded_sound.h"

#include "platform/sound.h"
#include "support/mp3_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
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
        EXPECT_EQ(sound.result(), platform::soundOk);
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
    EXPECT_EQ(notMp3.result(), platform::soundUnknownFormat);

    std::vector<unsigned char> bytes = toneMp3("cut.mp3", 4.0);
    if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
    bytes.resize(bytes.size() / 2);
    const platform::DecodedSound cut(bytes.data(), int(bytes.size()), rate);
    EXPECT_TRUE(takeAsDecoded(cut, 4096).samples == decodedWhole(bytes)) << "the sound before the cut";
    EXPECT_EQ(cut.result(), platform::soundOk);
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
