// The soundtrack when the presentation is rendered offline, frame by frame:
// decoded whole and never played. Its time is the time of the frame being
// drawn (moved on by any skips), and the track ends and starts again wherever
// that time passes a multiple of its length: at the same frame on every run.
// The track decodes on a thread of its own while the first frames are drawn;
// a frame whose time may lie past what is decoded waits for the decoding to
// reach it, so the ends fall exactly where the whole track puts them.
#pragma once
#include "media/soundtrack_time.h"
#include "platform/load_result.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class DecodedSound;
}

class FrameSoundtrack final : public SoundtrackTime {
public:
    FrameSoundtrack();
    FrameSoundtrack(const FrameSoundtrack&) = delete;
    FrameSoundtrack& operator=(const FrameSoundtrack&) = delete;
    ~FrameSoundtrack() override;  // the clock stops reading it

    // Reads "data/1.mp3", starts decoding it and becomes the clock's source;
    // without music, the failure after the player's lines saying why (the
    // time still runs with the frames, without ends).
    LoadResult start();
    // The frame about to be drawn is at `milliseconds`; says so for each end
    // of the track that this passes.
    void advanceTo(int32_t milliseconds);
    // The decoded track, once it is all decoded (waits for it): interleaved
    // 16-bit stereo at soundtrackRate; empty without music.
    const std::vector<int16_t>& samples() const;

    int32_t now() override;
    void skip(int32_t milliseconds) override;

private:
    void printEndsPassed();

    std::unique_ptr<platform::DecodedSound> track;  // none without music
    int32_t frameTime = 0;
    int64_t skipped = 0;
    int64_t endsPrinted = 0;
};
