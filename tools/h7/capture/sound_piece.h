// The piece of the soundtrack under a span of presentation time, as ffmpeg
// reads it: the track looped as it plays under a longer presentation.
#pragma once
#include <cstdint>
#include <vector>

// The interleaved 16-bit stereo `samples` at `rate` from fromMs to toMs as
// raw samples in an unnamed temporary file; its descriptor at offset 0, or
// -1 (errno says why). Sample frame floor(t * rate / 1000) is the sound at
// time t, so pieces that meet at a time follow on without a gap or overlap.
int writeSoundPiece(const std::vector<int16_t>& samples, int rate, int64_t fromMs, int64_t toMs);
