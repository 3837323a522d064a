// make_worlds: writes the sample presentation's world files.
// Usage: make_worlds OUTPUT_DIRECTORY   (writes title.h7w, gallery.h7w, tunnel.h7w, helix.h7w)

#include <cstdio>
#include <string>

#include "worlds.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_worlds OUTPUT_DIRECTORY\n");
        // Exit status 2 marks wrong usage, 1 a world that could not be written.
        return 2;
    }
    struct Output {
        const char *name;
        WorldWriter (*build)();
    };
    // A new world needs its builder and one row here.
    const Output outputs[] = {{"title", titleWorld}, {"gallery", galleryWorld}, {"tunnel", tunnelWorld}, {"helix", helixWorld}};
    for (const Output &output : outputs) {
        std::string path = std::string(argv[1]) + "/" + output.name + ".h7w";
        // Worlds are built and saved one at a time, so a failure keeps the files before it and
        // skips the rest.
        if (!output.build().save(path)) {
            std::fprintf(stderr, "make_worlds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
