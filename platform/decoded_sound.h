// A soundtrack decoded on a thread of its own (where the backend has threads:
// platform/sound_device.h) while the presentation already runs: the decoder
// appends frames as it makes them, and whoever reads the
// sound (the mixer, the offline renderer) waits for the frames it needs that
// are not decoded yet, so it never hears or counts anything else than the
// whole decode would give. Decoding the three-minute track takes about a
// third of a second; the first frames need none of it.
//
// Every member may be called from any thread.
#pragma once
#include "platform/load_result.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class DecodedSound {
public:
    // Starts decoding a copy of the MP3 `data` to interleaved 16-bit stereo
    // at `rate` on a thread of its own.
    DecodedSound(const unsigned char* data, int length, int rate);
    // Stops the decoding where it is and waits for its thread.
    ~DecodedSound();
    DecodedSound(const DecodedSound&) = delete;
    DecodedSound& operator=(const DecodedSound&) = delete;

    struct Ready {
        int64_t frames = 0;     // decoded so far: every one of them final
        bool complete = false;  // the decoding has ended: `frames` is the length
    };
    // Waits until `frames` frames are decoded or the decoding has ended.
    Ready waitFor(int64_t frames) const;
    // The decoding's result once it has ended (waits for it): none when it
    // gave any sound, else the sound library's failure.
    LoadResult result() const;
    // The whole sound, once decoded (waits for it).
    const std::vector<int16_t>& whole() const;
    // Runs `use(samples, count)` on frames [from, from + count), which must
    // be decoded, while the decoder cannot move them.
    template <typename Use>
    void read(int64_t from, int64_t count, Use use) const {
        std::lock_guard<std::mutex> hold(lock);
        use(pcm.data() + from * 2, count);
    }

    // The decoder's side (platform/sound_device.h): makes room for about
    // `samples` samples, appends stereo frames, and ends.
    void reserve(size_t samples);
    // False once the decoding is to stop. May throw std::bad_alloc.
    bool append(const int16_t* stereo, int64_t frames);

private:
    void decode(int rate);

    mutable std::mutex lock;
    mutable std::condition_variable decoded;
    std::vector<unsigned char> mp3;
    std::vector<int16_t> pcm;
    bool complete = false;
    bool stopping = false;
    LoadResult failure;
    std::thread decoder;
};

}  // namespace platform
