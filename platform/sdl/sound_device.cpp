// The sound device over SDL2's audio, and MP3 decoding with libmpg123.
#include "platform/sound_device.h"

#include "platform/sound.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <new>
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

// Frames decoded so far into `pcm`, grown as the decoder asks for room.
int64_t decodeFrames(mpg123_handle* decoder, int length, std::vector<int16_t>& pcm) {
    int64_t frames = 0;
    int64_t capacity = 0;
    for (;;) {
        if (frames + 16384 > capacity) {
            // About three frames per byte at common bit rates; low rates grow the buffer.
            capacity = std::max<int64_t>(capacity + capacity / 2, int64_t(length) * 3);
            pcm.resize(size_t(capacity) * 2);
        }
        size_t bytes = 0;
        const int status = mpg123_read(decoder, pcm.data() + frames * 2, size_t(capacity - frames) * 4, &bytes);
        frames += int64_t(bytes / 4);
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) return frames;
    }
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
}

void close() {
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
    const double elapsed = double(SDL_GetPerformanceCounter() - anchorTicks) / double(SDL_GetPerformanceFrequency());
    return anchorFrame + std::min<int64_t>(int64_t(elapsed * deviceRate), bufferFrames);
}

// The whole MP3 as 16-bit stereo at `rate` (mpg123 converts other rates and
// mono); a sound error code.
int decodeMp3(const unsigned char* data, int length, int rate, std::vector<int16_t>& pcm) {
    int status = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &status);
    if (!decoder) return soundOutOfMemory;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(decoder);
    mpg123_format(decoder, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    int64_t frames = 0;
    try {
        if (mpg123_open_feed(decoder) == MPG123_OK && mpg123_feed(decoder, data, size_t(length)) == MPG123_OK)
            frames = decodeFrames(decoder, length, pcm);
        pcm.resize(size_t(frames) * 2);
        pcm.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        mpg123_delete(decoder);
        pcm = {};
        return soundOutOfMemory;
    }
    mpg123_delete(decoder);
    return frames == 0 ? soundUnknownFormat : soundOk;
}

}  // namespace platform::sound_device
