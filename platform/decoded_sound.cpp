/*
 * Turns an MP3 held in memory into stereo samples that can be read while decoding is still under
 * way. The constructor runs decode on a thread or directly, as the backend allows; samples arrive
 * through append, and finish records the outcome. If the backend leaves a rest callback behind,
 * the reading calls drive it through takeRest. One mutex guards the samples and flags, and append
 * and finish wake the waiting readers.
 */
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
        // The next append then returns false, which tells the decoder to stop. The lock must be
        // released before the join, because append needs it.
        stopping = true;
    }
    if (decoder.joinable()) decoder.join();
}

void DecodedSound::decode(int rate) {
    LoadResult result = sound_device::decodeMp3(mp3.data(), int(mp3.size()), rate, *this);
    // With a rest callback set the decoding is not over, so this result is dropped and takeRest
    // calls finish later.
    if (rest) {
        mp3 = {};
        return;
    }
    finish(std::move(result));
}

void DecodedSound::finish(LoadResult result) {
    std::lock_guard<std::mutex> hold(lock);
    // A decode that succeeds without giving a single sample is reported as an unknown format.
    failure = result.ok() && pcm.empty() ? soundLibraryFailure(soundUnknownFormat) : std::move(result);
    complete = true;
    mp3 = {};
    decoded.notify_all();
}

void DecodedSound::decodeRestWith(Rest decodeRest) { rest = std::move(decodeRest); }

// `rest` is called outside the lock: it appends. Only where there is no
// decoder thread, so nothing else runs meanwhile.
void DecodedSound::takeRest(bool wait) const {
    auto& self = const_cast<DecodedSound&>(*this);
    if (!rest || complete) return;
    if (std::optional<LoadResult> result = rest(self, wait)) self.finish(std::move(*result));
}

DecodedSound::Ready DecodedSound::waitFor(int64_t frames) const {
    if (rest) {
        for (Ready ready = decodedNow();; ready = decodedNow()) {
            if (ready.complete || ready.frames >= frames) return ready;
            takeRest(true);
        }
    }
    std::unique_lock<std::mutex> hold(lock);
    // Two samples make one frame, so 88200 samples satisfy a wait for 44100 frames.
    decoded.wait(hold, [&] { return complete || int64_t(pcm.size() / 2) >= frames; });
    return {int64_t(pcm.size() / 2), complete};
}

DecodedSound::Ready DecodedSound::decodedNow() const {
    takeRest(false);
    std::lock_guard<std::mutex> hold(lock);
    return {int64_t(pcm.size() / 2), complete};
}

DecodedSound::Ready DecodedSound::readyToMix(int64_t frames) const {
    return sound_device::decodesOnAThread() ? waitFor(frames) : decodedNow();
}

LoadResult DecodedSound::result() const {
    // No sound reaches this many frames, so the wait ends only when decoding is complete.
    waitFor(INT64_MAX);
    std::lock_guard<std::mutex> hold(lock);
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
