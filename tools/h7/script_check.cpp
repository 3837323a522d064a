// h7 check: reads a scene script as the player's loader does (the same line
// reader, keywords and formats) and reports every problem the loader would
// step over in silence, as "FILE:LINE: message".
#include "app/frame_loop.h"
#include "platform/jpeg.h"
#include "script/script_formats.h"
#include "script/script_line.h"
#include "tools/h7/commands.h"
#include "world/loader.h"
#include "world/world.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: h7 check [SCRIPT]\n"
    "\n"
    "Reads the scene script SCRIPT (default data/errortest.qms) as the player does\n"
    "and reports every problem as FILE:LINE: message: unknown keywords, lines with\n"
    "fewer values than their keyword needs, indices outside the declared worlds,\n"
    "images and colours, cameras a world lacks, world and image files that are\n"
    "missing or damaged, and events that can never run. File names in the script\n"
    "are relative to the current directory, as for the player.\n"
    "Exit status 1 when there is a problem.\n";

// What each value of a keyword's line is, one letter per value after the
// keyword: w world, i image, c colour, m camera of the line's world, s window
// start, e window end, t one-shot time (window t to t + 1), j image file,
// o world file, - anything else.
struct Keyword {
    const char* name;
    const char* format;
    const char* values;
};

constexpr Keyword keywords[] = {
    {"createScene", scriptFormat::createScene, "wo"},
    {"loadImage", scriptFormat::loadImage, "ij"},
    {"loadMaskedImage", scriptFormat::loadMaskedImage, "ijj"},
    {"createColorRGB", scriptFormat::createColorRGB, "c---"},
    {"configureTag", scriptFormat::configureTag, "w----"},
    {"playScene", scriptFormat::playScene, "wse"},
    {"useCamera", scriptFormat::useCamera, "wmt"},
    {"cameraLens", scriptFormat::cameraLens, "----"},
    {"resetAnim", scriptFormat::resetAnim, "wt"},
    {"clearColor", scriptFormat::clearColor, "t---"},
    {"blurScene", scriptFormat::blurScene, "-se"},
    {"interlaceScene", scriptFormat::interlaceScene, "se--"},
    {"circleflash", scriptFormat::circleflash, "se--"},
    {"backgroundSun", scriptFormat::backgroundSun, "secc-"},
    {"interpolateColor", scriptFormat::interpolateColor, "cccse"},
    {"colorScreen", scriptFormat::colorScreen, "c-se"},
    {"drawFullscreenPicture", scriptFormat::drawFullscreenPicture, "ise"},
    {"drawPicture", scriptFormat::drawPicture, "ise"},
    {"resetCircleSpekakel", scriptFormat::resetCircleSpekakel, "t---"},
    {"drawCircleSpektakel", scriptFormat::drawCircleSpektakel, "se-c-"},
    {"resetLineSpekakel", scriptFormat::resetLineSpekakel, "t---"},
    {"drawLineSpektakel", scriptFormat::drawLineSpektakel, "se-c-"},
};

const Keyword* findKeyword(const char* text) {
    for (const Keyword& keyword : keywords)
        if (startsWith(text, keyword.name)) return &keyword;
    return nullptr;
}

// One value of a line, as the format's conversion stores it.
union Value {
    int32_t integer;
    float number;
    char text[scriptLineSize];
};

constexpr int maxValues = 6;

int conversions(const char* format) { return int(std::count(format, format + std::strlen(format), '%')) - 1; }

// The values the line supplies, counted as the loader's scan counts them.
int scanValues(const char* text, const char* format, Value (&values)[maxValues]) {
    char keyword[scriptLineSize];
    // Each conversion stores into its own Value through the member its
    // letter names; the union starts every member at the same address.
    const int scanned = std::sscanf(text, format, keyword, values[0].text, values[1].text, values[2].text,
                                    values[3].text, values[4].text, values[5].text);
    return std::max(0, scanned - 1);
}

// Time in seconds after which the player draws no more frames.
constexpr float presentationEnd = float(presentationEndMs) / 1000.0f;
// The fixed textures 0 to 2 come first; loadTexture hands out 3 to 149.
constexpr int firstTextureNumber = 3;
constexpr int textureNumbers = 150;

class ScriptChecker {
public:
    explicit ScriptChecker(const char* fileName) : fileName(fileName) {}

    // False when the script cannot be read at all (after saying so).
    bool run();
    int problems() const { return problemCount; }

private:
    void problem(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int lineNumberAt(long offset) const;
    void countDeclarations(std::FILE* file);
    void checkLine(const char* line);
    void checkValues(const Keyword& keyword, const Value (&values)[maxValues]);
    void checkWindow(float start, float end);
    void checkIndex(int32_t index, int32_t count, const char* what);
    void checkWorldFile(int32_t w, const char* file);
    void checkImageFile(const char* file, const char* what);

    const char* fileName;
    std::vector<long> lineEnds;  // offsets of the script's line feeds
    int lineNumber = 0;
    int problemCount = 0;
    int32_t sceneCount = 0, imageCount = 0, colorCount = 0;
    std::vector<std::unique_ptr<World>> worlds;  // loaded at their createScene line
    std::vector<bool> declared;                  // a createScene line was read
    int textureNumber = firstTextureNumber;
};

void ScriptChecker::problem(const char* format, ...) {
    std::fprintf(stdout, "%s:%d: ", fileName, lineNumber);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fputc('\n', stdout);
    ++problemCount;
}

int ScriptChecker::lineNumberAt(long offset) const {
    return 1 + int(std::lower_bound(lineEnds.begin(), lineEnds.end(), offset) - lineEnds.begin());
}

// The loader's counting pass: declarations count only when their keyword
// stands in the first column.
void ScriptChecker::countDeclarations(std::FILE* file) {
    char line[scriptLineSize];
    while (readScriptLine(file, line)) {
        if (startsWith(line, "createScene"))
            ++sceneCount;
        else if (startsWith(line, "loadMaskedImage") || startsWith(line, "loadImage"))
            ++imageCount;
        else if (startsWith(line, "createColorRGB"))
            ++colorCount;
    }
    worlds.resize(size_t(sceneCount));
    declared.resize(size_t(sceneCount));
}

void ScriptChecker::checkIndex(int32_t index, int32_t count, const char* what) {
    if (index < 0 || index >= count)
        problem("%s %d is not declared (the script declares %d %ss); the line is ignored", what, index, count, what);
}

void ScriptChecker::checkWindow(float start, float end) {
    if (end <= start)
        problem("the event never runs: it ends (%g s) no later than it starts (%g s)", double(end), double(start));
    else if (start > presentationEnd)
        problem("the event never runs: it starts at %g s, after the presentation ends at %g s", double(start),
                double(presentationEnd));
    else if (end <= 0.0f)
        problem("the event never runs: it ends at %g s, before the presentation starts", double(end));
}

void ScriptChecker::checkImageFile(const char* file, const char* what) {
    const int number = textureNumber++;
    if (number >= textureNumbers) {
        problem("%s %s gets no texture: all %d texture numbers are in use", what, file, textureNumbers);
        return;
    }
    if (access(file, R_OK) != 0) {
        problem("%s %s: %s", what, file, std::strerror(errno));
        return;
    }
    const platform::JpegHeader header = platform::readJpegHeader(file);
    if (header.height == 0) {
        problem("%s %s is not a readable JPEG", what, file);
        return;
    }
    if (!header.withinLimit()) {
        problem("%s %s is %d x %d pixels, larger than the %d the player loads", what, file, header.width,
                header.height, platform::jpegSideLimit);
        return;
    }
    std::vector<unsigned char> rgb(size_t(header.width) * size_t(header.height) * 3);
    if (!platform::decodeJpeg(file, rgb.data(), header.width, header.height))
        problem("%s %s is damaged: it does not decode", what, file);
}

void ScriptChecker::checkWorldFile(int32_t w, const char* file) {
    declared[size_t(w)] = true;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        problem("world file %s: %s", file, std::strerror(errno));
        return;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    auto world = std::make_unique<World>();
    const std::string damage = readWorldBytes(*world, bytes.data(), bytes.size(), file);
    if (!damage.empty()) {
        problem("%s", damage.c_str());
        return;
    }
    // The player loads the maps' images right after the world.
    const std::string mapImage = std::string("world ") + file + ": map image";
    for (int32_t i = 0; i < world->materialCount; ++i) {
        const Material& material = world->materials[i];
        if (material.hasDiffuseMap) checkImageFile(material.diffuseMap->fileName, mapImage.c_str());
        if (material.hasReflectionMap) checkImageFile(material.reflectionMap->fileName, mapImage.c_str());
    }
    worlds[size_t(w)] = std::move(world);
}

void ScriptChecker::checkValues(const Keyword& keyword, const Value (&values)[maxValues]) {
    int32_t world = -1;
    float start = 0.0f;
    for (int k = 0; keyword.values[k]; ++k) {
        const Value& value = values[k];
        switch (keyword.values[k]) {
            case 'w':
                world = value.integer;
                checkIndex(world, sceneCount, "world");
                break;
            case 'i': checkIndex(value.integer, imageCount, "image"); break;
            case 'c': checkIndex(value.integer, colorCount, "colour"); break;
            case 'm':
                if (world < 0 || world >= sceneCount) break;
                if (!declared[size_t(world)])
                    problem("world %d has no camera %d yet: its createScene line comes later", world, value.integer);
                else if (!worlds[size_t(world)])
                    problem("world %d has no camera %d: its file did not load", world, value.integer);
                else if (value.integer < 0 || value.integer >= worlds[size_t(world)]->cameraCount)
                    problem("world %d has no camera %d (it has %d)", world, value.integer,
                            worlds[size_t(world)]->cameraCount);
                break;
            case 's': start = value.number; break;
            case 'e': checkWindow(start, value.number); break;
            case 't': checkWindow(value.number, value.number + 1.0f); break;
            case 'j': checkImageFile(value.text, "image file"); break;
            case 'o':
                if (world >= 0 && world < sceneCount) checkWorldFile(world, value.text);
                break;
        }
    }
}

void ScriptChecker::checkLine(const char* line) {
    const char* text = skipBlanks(line);
    const Keyword* keyword = findKeyword(text);
    if (!keyword) {
        const size_t length = std::strcspn(text, " \t\r\n");
        if (length == 0)
            problem("a line of blanks is not empty: it is read as an unknown keyword");
        else
            problem("unknown keyword '%.*s'; the line is ignored", int(length), text);
        return;
    }
    Value values[maxValues] = {};
    const int needed = conversions(keyword->format);
    const int supplied = scanValues(text, keyword->format, values);
    if (supplied < needed) {
        problem("%s needs %d values (\"%s\"), the line gives %d; the line is ignored", keyword->name, needed,
                keyword->format + 3, supplied);
        return;
    }
    checkValues(*keyword, values);
}

bool ScriptChecker::run() {
    std::FILE* file = std::fopen(fileName, "r");
    if (!file) {
        std::fprintf(stderr, "h7: cannot open scene script %s: %s\n", fileName, std::strerror(errno));
        return false;
    }
    long offset = 0;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file), ++offset)
        if (c == '\n') lineEnds.push_back(offset);
    std::rewind(file);
    countDeclarations(file);
    std::rewind(file);

    char line[scriptLineSize];
    bool previousPieceEnded = true;
    while (readScriptLine(file, line)) {
        const size_t length = std::strlen(line);
        lineNumber = lineNumberAt(std::ftell(file) - long(length));
        if (!previousPieceEnded)
            problem("the line is longer than %d characters; its rest is read as a line of its own", scriptLineSize - 2);
        previousPieceEnded = line[length - 1] == '\n' || std::feof(file);
        checkLine(line);
    }
    std::fclose(file);
    return true;
}

}  // namespace

int runCheck(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(usage, stdout);
        return exitSuccess;
    }
    if (argc > 1) return usageError("check", "more than one SCRIPT");
    ScriptChecker checker(argc == 1 ? argv[0] : "data/errortest.qms");
    if (!checker.run()) return exitInputFailure;
    return checker.problems() ? exitInputFailure : exitSuccess;
}
