// h7 check: reads a scene script as the player's loader does (the same line
// reader, keywords and formats) and reports every problem the loader would
// step over in silence, as "FILE:LINE: message".
#include "app/frame_loop.h"
#include "platform/file_bytes.h"
#include "platform/jpeg.h"
#include "script/parse.h"
#include "shared/texture_numbers.h"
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

// Time in seconds after which the player draws no more frames.
constexpr float presentationEnd = float(presentationEndMs) / 1000.0f;

class ScriptChecker {
public:
    explicit ScriptChecker(const char* fileName) : fileName(fileName) {}

    // False when the script cannot be read at all (after saying so).
    bool run();
    int problems() const { return problemCount; }

private:
    void problem(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void checkLine(const ScriptLine& line);
    void checkValues(const ScriptLine& line);
    void checkWindow(float start, float end);
    void checkIndex(int32_t index, int32_t count, const char* what);
    void checkWorldFile(int32_t w, const char* file);
    void checkImageFile(const char* file, const char* what);

    const char* fileName;
    int lineNumber = 0;
    int problemCount = 0;
    ScriptCounts counts;
    std::vector<std::unique_ptr<World>> worlds;  // loaded at their createScene line
    std::vector<bool> declared;                  // a createScene line was read
    int textureNumber = firstLoadedTexture;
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
    if (number >= textureTableSize) {
        problem("%s %s gets no texture: all %d texture numbers are in use", what, file, textureTableSize);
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

void ScriptChecker::checkValues(const ScriptLine& line) {
    int32_t world = -1;
    float start = 0.0f;
    for (int k = 0; k < line.keyword->valueCount; ++k) {
        const ScriptValue& value = line.values[size_t(k)];
        switch (line.keyword->values[k].role) {
        case Role::world:
            world = value.integer;
            checkIndex(world, counts.scenes, "world");
            break;
        case Role::image: checkIndex(value.integer, counts.images, "image"); break;
        case Role::colour: checkIndex(value.integer, counts.colours, "colour"); break;
        case Role::camera:
            if (world < 0 || world >= counts.scenes) break;
            if (!declared[size_t(world)])
                problem("world %d has no camera %d yet: its createScene line comes later", world, value.integer);
            else if (!worlds[size_t(world)])
                problem("world %d has no camera %d: its file did not load", world, value.integer);
            else if (value.integer < 0 || value.integer >= worlds[size_t(world)]->cameraCount)
                problem("world %d has no camera %d (it has %d)", world, value.integer,
                        worlds[size_t(world)]->cameraCount);
            break;
        case Role::start: start = value.number; break;
        case Role::end: checkWindow(start, value.number); break;
        case Role::moment: checkWindow(value.number, value.number + 1.0f); break;
        case Role::imageFile: checkImageFile(value.text.c_str(), "image file"); break;
        case Role::worldFile:
            if (world >= 0 && world < counts.scenes) checkWorldFile(world, value.text.c_str());
            break;
        case Role::other:
        case Role::count: break;
        }
    }
}

void ScriptChecker::checkLine(const ScriptLine& line) {
    lineNumber = line.number;
    if (line.continues)
        problem("the line is longer than %d characters; its rest is read as a line of its own", scriptLineSize - 2);
    switch (line.problem) {
    case LineProblem::noKeyword: {
        const char* text = line.text.c_str() + std::strspn(line.text.c_str(), " \t");
        const size_t length = std::strcspn(text, " \t\r\n");
        if (length == 0)
            problem("a line of blanks is not empty: it is read as an unknown keyword");
        else
            problem("unknown keyword '%.*s'; the line is ignored", int(length), text);
        return;
    }
    case LineProblem::missingValues:
        problem("%s needs %d values (\"%s\"), the line gives %d; the line is ignored", line.keyword->name,
                line.keyword->valueCount, line.keyword->format + 3, line.supplied);
        return;
    case LineProblem::valueOutOfRange:
        problem("%s: value %d does not fit in 32 bits; the line is ignored", line.keyword->name,
                line.problemValue + 1);
        return;
    case LineProblem::none:
    case LineProblem::indexOutOfRange: checkValues(line); return;
    }
}

bool ScriptChecker::run() {
    std::string text, error;
    if (!readWholeFile(fileName, text, error)) {
        std::fprintf(stderr, "h7: cannot open scene script %s: %s\n", fileName, error.c_str());
        return false;
    }
    const ParsedScript script = parseScript(text);
    counts = script.counts;
    worlds.resize(size_t(counts.scenes));
    declared.resize(size_t(counts.scenes));
    for (const ScriptLine& line : script.lines) checkLine(line);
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
