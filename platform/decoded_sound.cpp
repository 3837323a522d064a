#include "platform/decoded_sound.h"

#include "platform/sound.h"
#include "platform/sound_device.h"

#include <new>
#include <utility>

namespace platform {

DecodedSound::DecodedSound(const unsigned char* data, int length, int rate) {
    try {
        if (data && length > 0) mp3.assign(data, data + length);
        if (sound_device::decodesOnAThread())
            decoder = std::thread([this, rate] { decode(rate); });
        else
            decode(rate);
    } catch (const std::exception&) {
        // No memory for the copy or no thread to decode on: there is no sound.
        std::lock_guard<std::mutex> hold(lock);
        failure = soundLibraryFailure(soundOutOfMemory);
        complete = true;
    }
}

DecodedSound::~DecodedSound() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    if (decoder.joinable()) decoder.join();
}

void DecodedSound::decode(int rate) {
    LoadResult result = sound_device::decodeMp3(mp3.data(), int(mp3.size()), rate, *this);
    std::lock_guard<std::mutex> hold(lock);
    failure = result.ok() && pcm.empty() ? soundLibraryFailure(soundUnknownFormat) : std::move(result);
    complete = true;
    mp3 = {};
    decoded.notify_all();
}

DecodedSound::Ready DecodedSound::waitFor(int64_t frames) const {
    std::unique_lock<std::mutex> hold(lock);
    decoded.wait(hold, [&] { return complete || int64_t(pcm.size() / 2) >= frames; });
    return {int64_t(pcm.size() / 2), complete};
}

LoadResult DecodedSound::result() const {
    std::unique_lock<std::mutex> hold(lock);
    decoded.wait(hold, [&] { return complete; });
    return failure;
}

const std::vector<int16_t>& DecodedSound::whole() const {
    result();
    return pcm;
}

void DecodedSound::reserve(size_t samples) {
    std::lock_guard<std::mutex> hold(lock);
    pcm.reserve(samples);
}

bool DecodedSound::append(const int16_t* stereo, int64_t frames) {
    std::lock_guard<std::mutex> hold(lock);
    if (stopping) return false;
    pcm.insert(pcm.end(), stereo, stereo + frames * 2);
    decoded.notify_all();
    return true;
}

}  // namespace platform
