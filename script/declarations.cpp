/*
 * Carries out the script lines that load a world or an image or set a colour.
 * findDeclarationReader picks a reader by the start of the line; the reader scans the values,
 * checks the index against the timeline's counts, then writes to the shared arrays worlds, images
 * or scriptColors. The counts in the Timeline therefore have to be set before a reader runs. Scan
 * and index check come ahead of the work, so a rejected line changes nothing.
 */
#include "script/declarations.h"

#include "effects/loading_screen.h"
#include "media/content_path.h"
#include "media/texture.h"
#include "platform/windows_path.h"
#include "script/report.h"
#include "script/script_formats.h"
#include "script/script_line.h"
#include "world/loader.h"
#include "world/world.h"

#include <string>

namespace {

// File names are shown with this system's separator: a script written on
// Windows then prints what its plain twin prints.
std::string shownName(const char* named) { return platform::withSlashes(named); }

// The index also drives the loading display: world 2 of 4 shows 0.25 * 2 = 0.5, and world 0 shows
// 0.
bool readCreateScene(Timeline& timeline, const char* text) {
    int32_t w = 0;
    char file[scriptLineSize];
    if (!scanLine(text, scriptFormat::createScene, &w, file) || !inRange(w, timeline.sceneCount)) return false;
    // Drawn before the world is read, so the disc never shows all white.
    showLoadingProgress((1.0f / float(timeline.sceneCount)) * float(w));
    loadWorld(worlds[w], contentPath(file).c_str());
    worlds[w].printSummary();
    report("qmrs loaded world[%i]: [%s]", w, shownName(file).c_str());
    return true;
}

bool readLoadImage(Timeline& timeline, const char* text) {
    int32_t i = 0;
    char file[scriptLineSize];
    if (!scanLine(text, scriptFormat::loadImage, &i, file) || !inRange(i, timeline.imageCount)) return false;
    images[i].texture = loadTexture(file);
    report("image[%i] texture[%i] loaded : [%s]", i, images[i].texture, shownName(file).c_str());
    return true;
}

bool readLoadMaskedImage(Timeline& timeline, const char* text) {
    int32_t i = 0;
    char file[scriptLineSize];
    char maskFile[scriptLineSize];
    if (!scanLine(text, scriptFormat::loadMaskedImage, &i, file, maskFile) || !inRange(i, timeline.imageCount))
        return false;
    images[i].texture = loadTexture(file);
    images[i].maskTexture = loadTexture(maskFile);
    // Mode 3 goes with a filled maskTexture; readLoadImage leaves both of these fields alone.
    images[i].mode = 3;
    report("image[%i] texture[%i] loaded : [%s]", i, images[i].texture, shownName(file).c_str());
    report("image[%i] mask-texture[%i] loaded : [%s]", i, images[i].maskTexture, shownName(maskFile).c_str());
    return true;
}

bool readCreateColorRgb(Timeline& timeline, const char* text) {
    int32_t c = 0, r = 0, g = 0, b = 0;
    if (!scanLine(text, scriptFormat::createColorRGB, &c, &r, &g, &b) || !inRange(c, timeline.colorCount)) return false;
    // Divided by 256, so 255 gives 0.99609375.
    constexpr float scale = 0.00390625f;
    // A component of 128 becomes 0.5. The integers are not clamped, so 512 would give 2.0.
    scriptColors[c] = {float(r) * scale, float(g) * scale, float(b) * scale};
    report("qmrs scriptColors[%i] %i %i %i ", c, r, g, b);
    return true;
}

struct Declaration {
    const char* keyword;
    DeclarationReader read;
};

constexpr Declaration declarations[] = {
    {"createScene", readCreateScene},
    {"loadImage", readLoadImage},
    {"loadMaskedImage", readLoadMaskedImage},
    {"createColorRGB", readCreateColorRgb},
};

}  // namespace

DeclarationReader findDeclarationReader(const char* text) {
    // The first match wins. No keyword here is the beginning of another, so the order of the
    // entries does not matter.
    for (const Declaration& declaration : declarations)
        if (startsWith(text, declaration.keyword)) return declaration.read;
    return nullptr;
}
