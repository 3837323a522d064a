// Chunks: a capture's span of presentation time cut into short pieces of one
// length, numbered from 1, the last one shorter. Many short chunks let any
// scheduler balance the work as it goes (the show's frames are far from
// equal work), and each chunk's frames are those of one whole capture at its
// times, because the capture replays every frame before its start.
#pragma once
#include <cstdint>
#include <string>

struct TimeSpan {
    int64_t fromMs = 0;
    int64_t toMs = 0;  // the last time, included
};

// How many chunks of `lengthMs` cover `whole`.
int64_t chunkCount(TimeSpan whole, int64_t lengthMs);
// The times of chunk `chunk` (1 to chunkCount): they meet the next chunk's
// without a gap or a shared frame.
TimeSpan chunkSpan(TimeSpan whole, int64_t chunk, int64_t lengthMs);
// "DIRECTORY/chunk-0007.mp4": names that sort in the chunks' order.
std::string chunkFileName(const std::string& directory, int64_t chunk);
