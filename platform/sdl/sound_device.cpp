// The sound device over SDL2's audio, and MP3 decoding with libmpg123.
#include "platform/sound_device.h"

#include "platform/decoded_sound.h"
#include "platform/sound.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace platform::sound_device {

namespace {

constexpr int deviceBufferFrames = 1024;

SDL_AudioDeviceID deviceId = 0;
int deviceRate = 44100;
int bufferFrames = deviceBufferFrames;
// The device frame heard at anchorTicks: set at each callback, since the
// callback runs when the device has taken its buffer of frames.
int64_t anchorFrame = 0;
Uint64 anchorTicks = 0;

void setAnchor(int64_t mixedFrames) {
    anchorTicks = SDL_GetPerformanceCounter();
    anchorFrame = mixedFrames - bufferFrames;
}

void mix(void*, Uint8* bytes, int length) {
    setAnchor(mixSound(reinterpret_cast<int16_t*>(bytes), length / 4));
}

// A device that is lost during the run (unplugged, or its writes fail) stops
// pulling frames. A stand-in then pulls them at the device's pace on the
// system timer, with the device's one buffer of delay, so that the heard
// frame goes on from where it stood: no jump, no step back.
bool deviceStarted = false;
bool deviceLost = false;
std::atomic<bool> standInRunning{false};
std::thread standIn;

void pullWithoutDevice() {
    std::vector<int16_t> discarded(size_t(bufferFrames) * 2);
    const auto period = std::chrono::microseconds(int64_t(bufferFrames) * 1000000 / deviceRate);
    auto next = std::chrono::steady_clock::now();
    while (standInRunning) {
        next += period;
        std::this_thread::sleep_until(next);
        SDL_LockAudioDevice(deviceId);
        setAnchor(mixSound(discarded.data(), bufferFrames));
        SDL_UnlockAudioDevice(deviceId);
    }
}

void stopStandIn() {
    standInRunning = false;
    if (standIn.joinable()) standIn.join();
}

void noticeLostDevice() {
    if (!deviceStarted || deviceLost || SDL_GetAudioDeviceStatus(deviceId) != SDL_AUDIO_STOPPED) return;
    deviceLost = true;
    std::printf("the sound device was lost: the music goes on silently on the system timer\n");
    std::fflush(stdout);
    standInRunning = true;
    standIn = std::thread(pullWithoutDevice);
    // A run that ends without closing the sound stops it before the
    // program's statics go.
    static const bool stoppedAtExit = std::atexit(stopStandIn) == 0;
    (void)stoppedAtExit;
}

// Decodes every frame into `sound` as stereo at `rate`, each frame as soon as
// it is made. Frames at the device's rate go straight in; a run of frames at
// another rate is converted when the format changes or the data ends, so that
// it is interpolated across its frames.
void decodeFrames(mpg123_handle* decoder, int rate, DecodedSound& sound) {
    std::vector<int16_t> run;
    std::vector<int16_t> converted;
    long runRate = 0;
    int runChannels = 0;
    const auto pass = [&](const int16_t* samples, int64_t frames, int channels, int fileRate) {
        converted.clear();
        appendAtRate(samples, frames, channels, fileRate, rate, converted);
        return sound.append(converted.data(), int64_t(converted.size() / 2));
    };
    const auto passRun = [&] {
        const bool taken = pass(run.data(), int64_t(run.size()) / runChannels, runChannels, int(runRate));
        run.clear();
        return taken;
    };
    for (;;) {
        off_t number = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int status = mpg123_decode_frame(decoder, &number, &audio, &bytes);
        if (status == MPG123_NEW_FORMAT) {
            if (!run.empty() && !passRun()) return;
            int encoding = 0;
            mpg123_getformat(decoder, &runRate, &runChannels, &encoding);
            continue;
        }
        if (status != MPG123_OK || runChannels <= 0) break;
        const auto* samples = reinterpret_cast<const int16_t*>(audio);
        const int64_t frames = int64_t(bytes / 2) / runChannels;
        if (runRate != rate)
            run.insert(run.end(), samples, samples + frames * runChannels);
        else if (!pass(samples, frames, runChannels, rate))
            return;
    }
    if (!run.empty()) passRun();
}

}  // namespace

bool open(int rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = deviceBufferFrames;
    wanted.callback = mix;
    SDL_AudioSpec obtained{};
    deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (deviceId == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceRate = rate;
    bufferFrames = obtained.samples;
    return true;
}

void start(int64_t mixedFrames) {
    setAnchor(mixedFrames);
    SDL_PauseAudioDevice(deviceId, 0);
    deviceStarted = true;
}

void close() {
    stopStandIn();
    deviceStarted = deviceLost = false;
    SDL_CloseAudioDevice(deviceId);
    deviceId = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void lock() { SDL_LockAudioDevice(deviceId); }
void unlock() { SDL_UnlockAudioDevice(deviceId); }

// The frames handed over before the last callback, less the buffer the
// device still holds, plus the time since that callback (never more than one
// buffer, which is all the device was given).
int64_t heardFrame(int64_t) {
    noticeLostDevice();
    const double elapsed = double(SDL_GetPerformanceCounter() - anchorTicks) / double(SDL_GetPerformanceFrequency());
    return anchorFrame + std::min<int64_t>(int64_t(elapsed * deviceRate), bufferFrames);
}

// The MP3 as 16-bit stereo at `rate`. libmpg123 decodes at the file's own
// rate and channels, and the sound is brought to `rate` here: its own rate
// conversion, given a damaged LAME tag's delay and padding, can keep a single
// call busy for minutes on a 3 KB file.
bool decodesOnAThread() { return true; }

LoadResult decodeMp3(const unsigned char* data, int length, int rate, DecodedSound& sound) {
    int status = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &status);
    if (!decoder) return soundLibraryFailure(soundOutOfMemory);
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    try {
        // About three frames per byte at common bit rates; low rates grow it.
        sound.reserve(size_t(length) * 3 * 2);
        if (mpg123_open_feed(decoder) == MPG123_OK && mpg123_feed(decoder, data, size_t(length)) == MPG123_OK)
            decodeFrames(decoder, rate, sound);
    } catch (const std::bad_alloc&) {
        mpg123_delete(decoder);
        return soundLibraryFailure(soundOutOfMemory);
    }
    mpg123_delete(decoder);
    return {};
}

}  // namespace platform::sound_device
