// Seed corpus for jpeg_fuzz: small pictures in each coding cjpeg writes
// (baseline, progressive, arithmetic, restart markers, subsampled, grey), one
// without its end-of-image marker, written into the directory given as the
// first argument.
#include "fuzz/seed_corpus.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A gradient with a diagonal edge, so every block has detail to code.
void writePicture(const std::string& path, int width, int height, bool grey) {
    std::ofstream out(path, std::ios::binary);
    out << (grey ? "P5\n" : "P6\n") << width << ' ' << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char level = char(x > y ? 255 * x / width : 40);
            out.put(level);
            if (!grey) {
                out.put(char(255 * y / height));
                out.put(char((x * 7 + y * 3) & 255));
            }
        }
}

bool encode(const std::string& directory, const char* name, const char* options, int width, int height, bool grey) {
    const std::string picture = directory + "/" + name + (grey ? ".pgm" : ".ppm");
    const std::string jpeg = directory + "/" + name + ".jpg";
    writePicture(picture, width, height, grey);
    const std::string command = std::string("cjpeg ") + options + " -outfile '" + jpeg + "' '" + picture + "'";
    const bool encoded = std::system(command.c_str()) == 0;
    std::remove(picture.c_str());
    if (!encoded) std::fprintf(stderr, "cannot run: %s\n", command.c_str());
    return encoded;
}

// The picture without its last two bytes, the end-of-image marker.
bool writeWithoutEndMarker(const std::string& directory, const char* from, const char* name) {
    std::ifstream in(directory + "/" + from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2) return false;
    std::ofstream out(directory + "/" + name, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size() - 2));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    return writeSeedCorpus(argc, argv, [](const std::string& directory) {
        return encode(directory, "seed-baseline", "-quality 90", 16, 16, false) &&
               encode(directory, "seed-odd-size-subsampled", "-sample 2x2 -quality 60", 37, 19, false) &&
               encode(directory, "seed-progressive", "-progressive -sample 1x1", 24, 20, false) &&
               encode(directory, "seed-arithmetic", "-arithmetic", 20, 12, false) &&
               encode(directory, "seed-restart", "-restart 1 -optimize", 40, 24, false) &&
               encode(directory, "seed-grey", "-grayscale -quality 75", 17, 9, true) &&
               encode(directory, "seed-progressive-grey", "-progressive", 9, 33, true) &&
               writeWithoutEndMarker(directory, "seed-baseline.jpg", "seed-no-end-marker.jpg");
    });
}
