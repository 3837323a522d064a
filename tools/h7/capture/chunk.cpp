/*
 * Holds the arithmetic that cuts a span into chunks, their file names, and the one-line record
 * that is written as text and parsed back. Times are whole milliseconds and both ends of a span
 * belong to it.
 */
#include "tools/h7/capture/chunk.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

// Rounds up, counting the last millisecond: 0 to 186000 in lengths of 10000 gives 196000 / 10000 =
// 19, the last chunk being 180000 to 186000. The length must not be 0.
int64_t chunkCount(TimeSpan whole, int64_t lengthMs) { return (whole.toMs - whole.fromMs + lengthMs) / lengthMs; }

TimeSpan chunkSpan(TimeSpan whole, int64_t chunk, int64_t lengthMs) {
    const int64_t from = whole.fromMs + (chunk - 1) * lengthMs;
    return {from, std::min(whole.toMs, from + lengthMs - 1)};
}

std::string chunkFileName(const std::string& directory, int64_t chunk) {
    char name[32];
    std::snprintf(name, sizeof name, "/chunk-%04" PRId64 ".mp4", chunk);
    return directory + name;
}

std::string chunkRecordText(const ChunkRecord& r) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "helix7 chunk %" PRId64 "/%" PRId64 " span %" PRId64 "-%" PRId64 " length %" PRId64
                  " fps %d size %dx%d show ",
                  r.chunk, r.chunks, r.span.fromMs, r.span.toMs, r.lengthMs, r.framesPerSecond, r.width, r.height);
    return text + r.show;
}

bool readChunkRecord(const std::string& text, ChunkRecord& r) {
    char show[17] = {};
    const int read = std::sscanf(text.c_str(),
                                 "helix7 chunk %" SCNd64 "/%" SCNd64 " span %" SCNd64 "-%" SCNd64 " length %" SCNd64
                                 " fps %d size %dx%d show %16[0-9a-f]",
                                 &r.chunk, &r.chunks, &r.span.fromMs, &r.span.toMs, &r.lengthMs, &r.framesPerSecond,
                                 &r.width, &r.height, show);
    r.show = show;
    // Writing the record again and comparing rejects what sscanf lets through, such as trailing
    // text or extra spaces. The record is overwritten even when the answer is false.
    return read == 9 && chunkRecordText(r) == text;
}

std::string showDigest(std::string_view script) {
    // FNV-1a, 64 bits.
    uint64_t hash = 14695981039346656037ull;
    // The cast keeps bytes above 127 from being sign-extended where char is signed.
    for (const char byte : script) hash = (hash ^ uint8_t(byte)) * 1099511628211ull;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016" PRIx64, hash);
    return digits;
}
