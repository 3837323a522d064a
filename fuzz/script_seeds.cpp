// Seed corpus for script_fuzz: small scripts that use every keyword, bad
// lines among them, written into the directory given as the first argument.
// They name the fuzz target's fixture files.
#include "fuzz/seed_corpus.h"

#include <cstdio>
#include <string>

namespace {

// Each line carries its own \n, because the compiler joins adjacent literals and a missing one
// would run two script lines together. The scenes, images and colours are created above the lines
// that use their numbers. The second createColorRGB spells its values 0x10 and 010, so a
// hexadecimal prefix and a leading zero are in the corpus too.
const char* const everyKeyword =
    "# every keyword once\n"
    "createScene 0 cameras.wld\n"
    "createScene 1 empty.wld\n"
    "loadImage 0 grey.jpg\n"
    "loadMaskedImage 1 grey.jpg grey.jpg\n"
    "createColorRGB 0 : 255 128 0\n"
    "createColorRGB 1 : 0x10 010 1\n"
    "configureTag 0 12 : 1 0.5 0\n"
    "playScene 0 0 10\n"
    "useCamera 0 1 2\n"
    "cameraLens 1 2 3 4\n"
    "resetAnim 1 3\n"
    "clearColor 4 0.1 0.2 0.3\n"
    "blurScene 3 0 5\n"
    "interlaceScene 0 5 : 1 0\n"
    "circleflash 1 2 : -1 3\n"
    "backgroundSun 1 9 : 0 1 : 0.5\n"
    "interpolateColor 1 : 0 1 : 2 4\n"
    "colorScreen 0 0.5 2 3\n"
    "drawFullscreenPicture 0 2 3\n"
    "drawPicture 1 2 3\n"
    "resetCircleSpekakel 5 1 2 3\n"
    "drawCircleSpektakel 1 2 50 1 0.5\n"
    "resetLineSpekakel 5 -1 0 0.5\n"
    "drawLineSpektakel 1 2 150 0 1\n";

// Here useCamera names scene 0 before it is created, and playScene names scene 2, which no line
// creates. Other lines start with spaces or a tab, drop a value or the colon, or give a negative
// number.
const char* const badLines =
    "useCamera 0 1 1\n"
    "createScene 0 cameras.wld\n"
    "  createScene 1 empty.wld\n"
    "\tcreateColorRGB 0 : 1 1 1\n"
    "  # not a comment\n"
    "playScene 2 0 1\n"
    "playScene 0 1\n"
    "interlaceScene 0 1 0.5 1\n"
    "drawPicture -1 0 1\n"
    "x\n";

bool save(const std::string& directory, const char* name, const char* text) {
    std::string path = directory + "/" + name;
    // Binary mode keeps \n as one byte on every platform.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fputs(text, file) >= 0;
    // Buffered text may reach the disk only at the close, so a failed close counts as not written.
    if (file && std::fclose(file) != 0) written = false;
    if (!written) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    return writeSeedCorpus(argc, argv, [](const std::string& directory) {
        // The first failed save skips the rest and makes the exit status 1.
        return save(directory, "seed-every-keyword.qms", everyKeyword) &&
               save(directory, "seed-bad-lines.qms", badLines) && save(directory, "seed-empty.qms", "");
    });
}
