// make_images: draws every picture and texture of the sample presentation as PPM files.
// Usage: make_images OUTPUT_DIRECTORY
// Writes NAME.ppm for each name below; generate.sh encodes them to data/**/NAME.jpg with cjpeg.

#include <cstdio>
#include <string>

#include "cards.h"
#include "textures.h"

namespace {

struct Picture {
    const char *name;
    Image (*draw)();
};

const Picture pictures[] = {
    {"licht", glowTexture},
    {"title", titleCard},
    {"interlude", interludeCard},
    {"end", endCard},
    {"porthole", portholePicture},
    {"emblem_mask", emblemMask},
    {"emblem", emblemPicture},
    {"checker", checkerTexture},
    {"marble", marbleTexture},
    {"metal", brushedMetalTexture},
    {"grid", gridTexture},
    {"chrome", sphereMapTexture},
};

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_images OUTPUT_DIRECTORY\n");
        return 2;
    }
    for (const Picture &picture : pictures) {
        std::string path = std::string(argv[1]) + "/" + picture.name + ".ppm";
        if (!writePpm(path, picture.draw())) return 1;
    }
    return 0;
}
