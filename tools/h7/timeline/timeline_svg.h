// The picture of a presentation that h7 timeline draws: a time ruler over the
// soundtrack's waveform, one row per kind of event with each event's window
// as a bar labelled with its values, one-shot events as ticks, the
// declarations listed beside, and the checker's problems in red.
#pragma once
#include "script/parse.h"
#include "tools/h7/check/script_checker.h"

#include <cstdint>
#include <string>
#include <vector>

struct TimelinePicture {
    std::string scriptName;
    const ParsedScript* script = nullptr;
    std::vector<Finding> findings;
    // Interleaved 16-bit stereo at soundtrackRate; empty: no waveform.
    std::vector<int16_t> soundtrack;
};

// The SVG document. Bars carry data-line (the script line) and the ruler's
// ticks data-second, so a reader can find them.
std::string timelineSvg(const TimelinePicture& picture);
