// The chunks of a capture joined into one video: the chunks' pictures
// concatenated as they are, without re-encoding (ffmpeg's concat demuxer
// copies the packets, each chunk starting on a closed key frame), and the
// sound of the whole span encoded once and muxed beside them. Nothing of the
// sound is cut at a join, so no gap or click can arise there, and both
// streams start at 0 as in one capture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct JoinRequest {
    std::vector<std::string> chunkFiles;  // in the order of their times
    std::string outputFile;
    // Interleaved 16-bit stereo at soundRate, looped from time 0 as under the
    // presentation; null or empty: a video without sound.
    const std::vector<int16_t>* soundtrack = nullptr;
    int soundRate = 0;
    int64_t fromMs = 0;  // the capture's span, as given to each chunk
    int64_t toMs = 0;
};

// False after saying why on standard error.
bool joinChunks(const JoinRequest& request);
// joinChunks with the soundtrack of the presentation in the current folder
// (saying so when there is none: the video then has no sound), once the
// chunks are checked against it and each other (chunk_check.h).
bool joinWithPresentationSound(JoinRequest request);
