// Where the presentation clock takes its time from: how far the soundtrack
// has played since the music started, counted on across its loops, so that a
// track shorter than the presentation plays again under it while the time runs
// on to the end. The player backs it with the audio device as heard (or the
// system timer when there is no music to play); rendering offline backs it
// with the time of the frame being drawn.
#pragma once
#include <cstdint>

class SoundtrackTime {
public:
    virtual ~SoundtrackTime() = default;
    // ms since the music started; never less than an earlier answer.
    virtual int32_t now() = 0;
    // Moves the soundtrack on by `milliseconds`. A skip past the end of the
    // track goes on into its next loop, the end passed as if played.
    virtual void skip(int32_t milliseconds) = 0;
};

// The source the clock reads from now on; null leaves the clock at 0.
void useSoundtrackTime(SoundtrackTime* source);
