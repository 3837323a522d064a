// Chunks: a capture's span of presentation time cut into short pieces of one
// length, numbered from 1, the last one shorter. Many short chunks let any
// scheduler balance the work as it goes (the show's frames are far from
// equal work), and each chunk's frames are those of one whole capture at its
// times, because the capture replays every frame before its start.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

// What a chunk's video says of itself (its comment), so that h7 join can
// check the chunks against the presentation and against each other.
struct ChunkRecord {
    int64_t chunk = 0;   // from 1
    int64_t chunks = 0;  // in the whole span
    TimeSpan span;       // the whole capture's span
    int64_t lengthMs = 0;
    int framesPerSecond = 0;
    int width = 0;
    int height = 0;
    std::string show;  // showDigest of the presentation captured
};

// "helix7 chunk 3/19 span 0-186000 length 10000 fps 60 size 640x480 show 9f...".
std::string chunkRecordText(const ChunkRecord& record);
// False when `text` is not what chunkRecordText writes.
bool readChunkRecord(const std::string& text, ChunkRecord& record);
// 16 hexadecimal digits that tell presentations apart by their scene
// script's bytes.
std::string showDigest(std::string_view script);
