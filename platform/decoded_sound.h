// A soundtrack decoded on a thread of its own (where the backend has threads:
// platform/sound_device.h) while the presentation already runs: the decoder
// appends frames as it makes them, and whoever reads the
// sound (the mixer, the offline renderer) waits for the frames it needs that
// are not decoded yet, so it never hears or counts anything else than the
// whole decode would give. Decoding the three-minute track takes about a
// third of a second; the first frames need none of it. Where the backend has
// no threads (a page), the browser decodes in the background and the sound
// takes in what it has decoded whenever it is read (decodeRestWith).
//
// Every member may be called from any thread.
#pragma once
#include "platform/load_result.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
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
    // The frames decoded now, without waiting.
    Ready decodedNow() const;
    // What the mixer may take: waitFor(frames) where the decoder has a thread
    // of its own; where it has none (a page), the mixer runs on the thread
    // the rest is decoded for and cannot wait: decodedNow().
    Ready readyToMix(int64_t frames) const;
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
    // A backend without threads may return from decodeMp3 with the rest
    // still decoding in the background, handing it to `rest`: called on the
    // sound's own thread by the calls above, it appends what has been
    // decoded since, waiting for more first when `wait` is set (never in the
    // mixer), and gives the decoding's result once it has ended.
    using Rest = std::function<std::optional<LoadResult>(DecodedSound&, bool wait)>;
    void decodeRestWith(Rest rest);

private:
    void decode(int rate);
    void finish(LoadResult result);
    // Takes in what `rest` has decoded since; ends the decoding when it has.
    void takeRest(bool wait) const;

    mutable std::mutex lock;
    mutable std::condition_variable decoded;
    std::vector<unsigned char> mp3;
    std::vector<int16_t> pcm;
    bool complete = false;
    bool stopping = false;
    LoadResult failure;
    Rest rest;
    std::thread decoder;
};

}  // namespace platform
