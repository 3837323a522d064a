// Seed corpus for mp3_fuzz: short tones encoded by lame in the layouts it
// writes (MPEG-1, -2 and -2.5 rates, mono and stereo, constant and variable
// bit rate, ID3 tags, a track of a single frame), each followed by a few
// moves for the target (read from the end: the last byte is their number),
// written into the directory given as the first argument.
#include "fuzz/seed_corpus.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Seed {
    const char* name;
    double seconds;
    int rate;
    int channels;
    const char* lameOptions;
};

// 16-bit little-endian PCM of a 440 Hz tone, which lame reads raw.
void writeTone(const std::string& path, const Seed& seed) {
    std::ofstream out(path, std::ios::binary);
    const int frames = int(seed.seconds * seed.rate);
    for (int i = 0; i < frames; ++i) {
        const auto sample = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * 440.0 * i / seed.rate)));
        for (int c = 0; c < seed.channels; ++c) {
            out.put(char(sample & 0xFF));
            out.put(char((sample >> 8) & 0xFF));
        }
    }
}

// Frames advance a second, a skip, the stream started again, a look, and so
// on.
const std::vector<unsigned char> moves = {100, 1, 2, 3, 100, 1, 1, 1, 3, 40, 2, 1};

bool write(const std::string& directory, const Seed& seed) {
    const std::string tone = directory + "/" + seed.name + ".raw";
    const std::string mp3 = directory + "/" + seed.name + ".mp3";
    writeTone(tone, seed);
    char format[80];
    std::snprintf(format, sizeof format, "-r -s %g --signed --little-endian --bitwidth 16 -m %c", seed.rate / 1000.0,
                  seed.channels == 2 ? 'j' : 'm');
    const std::string command =
        std::string("lame --quiet ") + format + " " + seed.lameOptions + " '" + tone + "' '" + mp3 + "' 2>/dev/null";
    const bool encoded = std::system(command.c_str()) == 0;
    std::remove(tone.c_str());
    if (!encoded) {
        std::fprintf(stderr, "cannot run: %s\n", command.c_str());
        return false;
    }
    std::ofstream out(mp3, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(moves.data()), std::streamsize(moves.size()));
    out.put(char(moves.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    return writeSeedCorpus(argc, argv, [](const std::string& directory) {
        const Seed seeds[] = {
            {"seed-stereo-44100", 0.5, 44100, 2, "-b 128"},
            {"seed-mono-22050", 0.3, 22050, 1, "-b 32"},
            {"seed-mono-8000", 0.3, 8000, 1, "-b 8"},
            {"seed-vbr-tagged", 0.4, 48000, 2, "-V 5 --tt title --ta artist --add-id3v2"},
            {"seed-one-frame", 0.02, 44100, 2, "-b 64 -t"},
        };
        for (const Seed& seed : seeds)
            if (!write(directory, seed)) return false;
        return true;
    });
}
