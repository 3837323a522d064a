#include "tools/h7/capture/sound_piece.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

int writeSoundPiece(const std::vector<int16_t>& samples, int rate, int64_t fromMs, int64_t toMs) {
    std::FILE* file = std::tmpfile();
    if (!file) return -1;
    const int64_t trackFrames = int64_t(samples.size() / 2);
    const int64_t last = toMs * rate / 1000;
    bool written = true;
    for (int64_t frame = fromMs * rate / 1000; written && frame < last;) {
        const int64_t at = frame % trackFrames;
        const size_t count = size_t(std::min(last - frame, trackFrames - at));
        written = std::fwrite(samples.data() + at * 2, 4, count, file) == count;
        frame += int64_t(count);
    }
    const int descriptor = written && std::fflush(file) == 0 ? dup(fileno(file)) : -1;
    std::fclose(file);
    if (descriptor >= 0 && lseek(descriptor, 0, SEEK_SET) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}
