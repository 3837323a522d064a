// The piece of the soundtrack under a span of presentation time, as ffmpeg
// reads it: the track looped as it plays under a longer presentation.
#pragma once
#include "tools/h7/capture/temporary_file.h"

#include <cstdint>
#include <string>
#include <vector>

// A temporary file of raw samples, removed with this object.
class SoundPiece {
public:
    // The interleaved 16-bit stereo `samples` at `rate` from fromMs to toMs.
    // Sample frame floor(t * rate / 1000) is the sound at time t, so pieces
    // that meet at a time follow on without a gap or overlap. False with the
    // system's words in `failure`.
    bool write(const std::vector<int16_t>& samples, int rate, int64_t fromMs, int64_t toMs, std::string& failure);
    const std::string& path() const { return file.path; }

private:
    TemporaryFile file;
};
