/*
 * Turns a bus of float samples into a WAV file: a header built field by field, then left and right
 * samples in turn. The sizes come from the frame count before anything is written, so the header
 * needs no patching afterwards. Write errors collect in the stream and are checked once at the
 * end.
 */
#include "wav_writer.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "synth.h"

namespace {

// Low byte first, as WAV demands, whatever the machine's byte order.
void put16(std::FILE *file, uint16_t value) {
    unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}

void put32(std::FILE *file, uint32_t value) {
    put16(file, static_cast<uint16_t>(value));
    put16(file, static_cast<uint16_t>(value >> 16));
}

int16_t toPcm(float sample) {
    double scaled = std::lround(std::fmax(-1.0, std::fmin(1.0, sample)) * 32767.0);
    return static_cast<int16_t>(scaled);
}

}  // namespace

bool writeWav(const std::string &path, const Bus &bus) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "make_music: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const uint32_t channels = 2;
    const uint32_t rate = static_cast<uint32_t>(synth::sampleRate);
    const uint32_t dataBytes = static_cast<uint32_t>(bus.frames() * channels * 2);
    std::fwrite("RIFF", 1, 4, file);
    // 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header.
    put32(file, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    put32(file, 16);
    put16(file, 1);  // PCM
    put16(file, channels);
    put32(file, rate);
    put32(file, rate * channels * 2);
    put16(file, channels * 2);
    put16(file, 16);
    std::fwrite("data", 1, 4, file);
    put32(file, dataBytes);
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        put16(file, static_cast<uint16_t>(toPcm(bus.left[i])));
        put16(file, static_cast<uint16_t>(toPcm(bus.right[i])));
    }
    bool ok = std::ferror(file) == 0;
    // fclose stands first so that the file is closed even after an error; its final flush can fail
    // too.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "make_music: error while writing %s\n", path.c_str());
    return ok;
}
