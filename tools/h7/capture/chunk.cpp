#include "tools/h7/capture/chunk.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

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
