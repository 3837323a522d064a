// The soundtrack when the presentation is rendered offline, frame by frame:
// decoded whole and never played, so no audio thread races the frames. Its
// time is the time of the frame being drawn (moved on by any skips), and the
// track ends and starts again wherever that time passes a multiple of its
// length: at the same frame on every run.
#pragma once
#include "media/soundtrack_time.h"

#include <cstdint>
#include <vector>

class FrameSoundtrack final : public SoundtrackTime {
public:
    FrameSoundtrack() = default;
    FrameSoundtrack(const FrameSoundtrack&) = delete;
    FrameSoundtrack& operator=(const FrameSoundtrack&) = delete;
    ~FrameSoundtrack() override;  // the clock stops reading it

    // Reads and decodes "data/1.mp3" and becomes the clock's source; 0 with
    // music, 1 after the player's lines saying why not (the time still runs
    // with the frames, without ends).
    int start();
    // The frame about to be drawn is at `milliseconds`; says so for each end
    // of the track that this passes.
    void advanceTo(int32_t milliseconds);
    // The decoded track: interleaved 16-bit stereo at soundtrackRate; empty
    // without music.
    const std::vector<int16_t>& samples() const { return pcm; }

    int32_t now() override;
    void skip(int32_t milliseconds) override;

private:
    void printEndsPassed();

    std::vector<int16_t> pcm;
    int32_t frameTime = 0;
    int64_t skipped = 0;
    int64_t endsPrinted = 0;
};
