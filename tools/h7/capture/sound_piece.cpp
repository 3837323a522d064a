/*
 * Writes a stretch of a looped track to a new temporary file, in runs that each end at the track's
 * end or the stretch's.
 */
#include "tools/h7/capture/sound_piece.h"

#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

bool SoundPiece::write(const std::vector<int16_t>& samples, int rate, int64_t fromMs, int64_t toMs,
                       std::string& failure) {
    file.path = platform::createUniqueFile((std::filesystem::temp_directory_path() / "h7-sound-").string(), failure);
    if (file.path.empty()) return false;
    std::FILE* out = std::fopen(file.path.c_str(), "wb");
    bool written = out != nullptr;
    int error = written ? 0 : errno;
    const int64_t trackFrames = int64_t(samples.size() / 2);
    const int64_t last = toMs * rate / 1000;
    // With a track of 100 frames, a stretch from 250 to 420 goes out as runs of 50, 100 and 20.
    // The track needs at least one frame, as positions are taken modulo its length.
    for (int64_t frame = fromMs * rate / 1000; written && frame < last;) {
        const int64_t at = frame % trackFrames;
        const size_t count = size_t(std::min(last - frame, trackFrames - at));
        written = std::fwrite(samples.data() + at * 2, 4, count, out) == count;
        if (!written) error = errno;
        frame += int64_t(count);
    }
    // Buffered samples may reach the file only here, so a failed close counts as a failed write.
    if (out && std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) failure = std::strerror(error);
    return written;
}
