// MP3 decoding as the backend does it for a stream, without a device: the
// length, the samples' timing (the decoder's and encoder's delay cut off),
// other rates and mono, tags before the first frame, and damaged data.
#include "platform/sound.h"

#include "support/mp3_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int rate = 44100;

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> toneMp3(const std::string& name, double seconds, int fileRate, int channels) {
    const std::string path = testDirectory() + name;
    if (!writeToneMp3(path, seconds, fileRate, channels)) return {};
    return fileBytes(path);
}

std::vector<int16_t> decoded(const std::vector<unsigned char>& bytes) {
    std::vector<int16_t> samples;
    EXPECT_TRUE(platform::decodeSound(bytes.data(), int(bytes.size()), rate, samples)) << platform::lastSoundFailure().detail;
    return samples;
}

// How closely the left channel follows the 440 Hz tone the fixture wrote,
// from -1 (opposite phase) to 1, over frames [first, first + count).
double correlationWithTone(const std::vector<int16_t>& samples, int first, int count) {
    double product = 0.0, signal = 0.0, tone = 0.0;
    for (int i = first; i < first + count; ++i) {
        const double expected = std::sin(2.0 * std::numbers::pi * 440.0 * i / rate);
        const double heard = samples[size_t(i) * 2];
        product += heard * expected;
        signal += heard * heard;
        tone += expected * expected;
    }
    return product / std::sqrt(signal * tone);
}

}  // namespace

TEST(SoundDecode, GivesTheEncodedSoundFromItsFirstSample) {
    const std::vector<unsigned char> bytes = toneMp3("tone.mp3", 2.0, rate, 2);
    if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
    const std::vector<int16_t> samples = decoded(bytes);
    EXPECT_EQ(samples.size() / 2, size_t(2 * rate)) << "the delay and padding are cut off";
    ASSERT_GE(samples.size(), size_t(2 * rate));
    // Half a period of offset would turn the correlation to -1.
    EXPECT_GT(correlationWithTone(samples, 2000, rate / 2), 0.95);
    EXPECT_GT(correlationWithTone(samples, rate, rate / 2), 0.95);
}

TEST(SoundDecode, OtherRatesAndMonoBecomeStereoAtTheDeviceRate) {
    struct Case {
        int fileRate;
        int channels;
    };
    for (Case c : {Case{22050, 1}, Case{48000, 2}, Case{32000, 2}}) {
        SCOPED_TRACE(std::to_string(c.fileRate) + " Hz, " + std::to_string(c.channels) + " channel(s)");
        const std::vector<unsigned char> bytes = toneMp3("rate.mp3", 1.5, c.fileRate, c.channels);
        if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
        const std::vector<int16_t> samples = decoded(bytes);
        EXPECT_NEAR(double(samples.size() / 2), 1.5 * rate, 2.0);
        ASSERT_GE(samples.size(), size_t(rate) * 2);
        EXPECT_GT(correlationWithTone(samples, 2000, rate / 2), 0.9);
        EXPECT_EQ(samples[rate], samples[rate + 1]) << "both sides carry a mono file";
    }
}

TEST(SoundDecode, AnId3TagBeforeTheFirstFrameIsSkipped) {
    std::vector<unsigned char> bytes = toneMp3("tagged.mp3", 1.0, rate, 2);
    if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
    const std::vector<int16_t> plain = decoded(bytes);
    // An ID3v2.3 tag of 20 bytes, its body a text frame that holds 0xFF bytes.
    const unsigned char tag[] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20, 'T', 'I', 'T', '2', 0, 0, 0, 10, 0, 0,
                                 0xFF, 0xFB, 0x90, 0x64, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bytes.insert(bytes.begin(), std::begin(tag), std::end(tag));
    EXPECT_EQ(decoded(bytes), plain);
}

TEST(SoundDecode, DamagedDataFailsOrDecodesWhatIsThere) {
    const unsigned char text[] = "this is not an mp3 file at all, just some text";
    std::vector<int16_t> samples;
    EXPECT_FALSE(platform::decodeSound(text, int(sizeof text), rate, samples));
    EXPECT_EQ(platform::lastSoundFailure().failure, LoadFailure::damaged);
    EXPECT_EQ(platform::lastSoundFailure().detail, "Unknown file format");

    std::vector<unsigned char> bytes = toneMp3("cut.mp3", 2.0, rate, 2);
    if (bytes.empty()) GTEST_SKIP() << "lame is needed to make the MP3";
    bytes.resize(bytes.size() / 2);
    samples = decoded(bytes);
    EXPECT_NEAR(double(samples.size() / 2), double(rate), 0.1 * rate) << "the first half of the sound";
}

// Decoding runs on a thread of its own, left behind if it does not finish in
// time, so that a decoder caught in a loop fails the test instead of
// stalling the whole run.
TEST(SoundDecode, ADamagedLameTagAtAnotherRateDecodesAtOnce) {
    const auto bytes = std::make_shared<const std::vector<unsigned char>>(
        fileBytes(HELIX7_SOURCE_DIR "/tests/regressions/mp3-damaged-lame-tag-at-48khz.mp3"));
    ASSERT_GT(bytes->size(), 2000u);
    auto result = std::make_shared<std::promise<std::vector<int16_t>>>();
    std::future<std::vector<int16_t>> samples = result->get_future();
    std::thread([bytes, result] {
        std::vector<int16_t> pcm;
        platform::decodeSound(bytes->data(), int(bytes->size()), rate, pcm);
        result->set_value(std::move(pcm));
    }).detach();
    ASSERT_EQ(samples.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the decoder is stuck";
    // 15 frames of 1152 samples at 48 kHz, less what the damaged tag cuts off:
    // some sound comes out, and never more than the frames hold.
    const size_t frames = samples.get().size() / 2;
    EXPECT_GT(frames, 0u);
    EXPECT_LE(frames, size_t(15 * 1152) * rate / 48000 + 1);
}
