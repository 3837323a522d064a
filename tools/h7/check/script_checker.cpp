// The checks of h7 check: a scene script read as the player's loader reads it
// (the same line reader, keywords and formats), every problem the loader would
// step over in silence and every file name that only Windows' way of finding
// files finds.
#include "tools/h7/check/script_checker.h"

#include "effects/blur.h"
#include "media/music.h"
#include "media/presentation_files.h"
#include "media/soundtrack_file.h"
#include "platform/file_bytes.h"
#include "platform/jpeg.h"
#include "platform/sound.h"
#include "platform/windows_path.h"
#include "script/authoring.h"
#include "script/parse.h"
#include "world/loader.h"
#include "world/world.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {


// Walks one script from top to bottom, once per object. run() first takes the totals and the
// show's end from the whole parsed script, then hands each line to checkLine(), which passes its
// values to checkValues(). What earlier lines loaded stays in `worlds`, `declared` and
// `textureNumber`, so later lines are judged against the state at their place in the script.
// Messages go through problem() and warning() into the caller's list.
class ScriptChecker {
public:
    // With `withPlayerFiles` the names of the player's fixed files are checked
    // too (the script is the player's own).
    ScriptChecker(const char* fileName, bool withPlayerFiles, std::vector<Finding>& findings,
                  std::vector<ReachedFile>* reachedFiles, size_t findingLimit)
        : fileName(fileName), withPlayerFiles(withPlayerFiles), findings(findings), reachedFiles(reachedFiles),
          findingLimit(findingLimit) {}

    // False when the script cannot be read at all (after saying so).
    bool run();
    // Filled in by run(), so it holds figures only after run() has returned true.
    const ScriptSummary& summary() const { return summed; }

private:
    // The format is argument 2 because the hidden `this` counts as argument 1.
    void problem(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Takes a va_list because a variadic function cannot pass its own "..." on to another.
    void report(bool isWarning, const char* format, va_list arguments);
    std::string found(const char* named, const char* what);
    void checkLine(const ScriptLine& line);
    void checkValues(const ScriptLine& line);
    void checkWindow(float start, float end);
    void checkIndex(int32_t index, int32_t count, const char* what);
    void checkWorldFile(int32_t w, const char* file);
    void checkImageFile(const char* file, const char* what);
    bool checkJpeg(const char* file, const char* what);
    void checkPlayerFiles();
    void checkSoundtrack();
    void checkAuthoring(const ScriptLine& line);

    std::string fileName;
    const bool withPlayerFiles;
    std::vector<Finding>& findings;
    std::vector<ReachedFile>* reachedFiles;
    const size_t findingLimit;
    int64_t findingsBeyond = 0;  // not kept, past the limit
    // The line that new findings are attached to; 0 stands for the script as a whole, and
    // Finding::text() then leaves the number out.
    int lineNumber = 0;
    // Totals of the whole script, known before the first line is checked. An index declared
    // further down therefore passes checkIndex().
    ScriptCounts counts;
    float showEnd = 0.0f;  // seconds: the player draws no frame after it
    bool endShowRead = false, tempoRead = false;
    // Null until the world's file has loaded. Together with `declared` this separates a world
    // whose line comes later from one whose file failed.
    std::vector<std::unique_ptr<World>> worlds;  // loaded at their createScene line
    std::vector<bool> declared;                  // a createScene line was read
    // The number the next image will take, counted on through image lines and the map images of
    // worlds alike.
    int textureNumber = firstLoadedTexture;
    ScriptSummary summed;
};

void ScriptChecker::report(bool isWarning, const char* format, va_list arguments) {
    // The limit is compared with the size of the caller's list, so entries already in it count
    // too. Findings past it are only counted, for the closing line that run() adds.
    if (findings.size() >= findingLimit) {
        ++findingsBeyond;
        return;
    }
    char text[1024];
    // vsnprintf cuts a message at 1023 characters and still ends it, so long file names cannot
    // overrun the buffer.
    std::vsnprintf(text, sizeof text, format, arguments);
    findings.push_back({fileName, lineNumber, isWarning, text});
}

void ScriptChecker::problem(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    report(false, format, arguments);
    va_end(arguments);
}

void ScriptChecker::warning(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    report(true, format, arguments);
    va_end(arguments);
}

// The spelling the player opens for `named`, with a warning when only the
// way Windows finds files finds it.
std::string ScriptChecker::found(const char* named, const char* what) {
    const platform::ResolvedPath resolved = platform::resolveWindowsPath(named);
    // Recorded before the outcome is judged, so missing files are listed as well, and a file named
    // on two lines is listed twice.
    if (reachedFiles)
        reachedFiles->push_back(
            {platform::withSlashes(named), resolved.path, resolved.match != platform::PathMatch::missing, lineNumber});
    switch (resolved.match) {
    case platform::PathMatch::windowsOnly:
        warning("%s %s is found only as Windows finds it; the file is %s", what, named, resolved.path.c_str());
        break;
    case platform::PathMatch::ambiguous: {
        std::string choice;
        for (const std::string& candidate : resolved.candidates) choice += (choice.empty() ? "" : ", ") + candidate;
        warning("%s %s is found only as Windows finds it, with a choice of letter case (%s); the player takes %s",
                what, named, choice.c_str(), resolved.path.c_str());
        break;
    }
    case platform::PathMatch::tooManyEntries:
        warning("%s %s is not looked for in other letter cases: its folders hold too many files", what, named);
        break;
    // A missing file gets no message here: the callers report it as a problem when they fail to
    // read the returned path.
    case platform::PathMatch::exact:
    case platform::PathMatch::missing:
        break;
    }
    return resolved.path;
}

// With a count of 3 the indices 0 to 2 pass. `what` must be a singular noun, as the message adds
// an "s" to it for the count.
void ScriptChecker::checkIndex(int32_t index, int32_t count, const char* what) {
    if (index < 0 || index >= count)
        problem("%s %d is not declared (the script declares %d %ss); the line is ignored", what, index, count, what);
}

// Reports at most one reason per event. With the show ending at 60 s, an event from 5 to 5 is
// empty, one starting at 61 comes too late and one from -5 to 0 is over before the start; one
// starting at exactly 60 passes.
void ScriptChecker::checkWindow(float start, float end) {
    if (end <= start)
        problem("the event never runs: it ends (%g s) no later than it starts (%g s)", double(end), double(start));
    else if (start > showEnd)
        problem("the event never runs: it starts at %g s, after the presentation ends at %g s", double(start),
                double(showEnd));
    else if (end <= 0.0f)
        problem("the event never runs: it ends at %g s, before the presentation starts", double(end));
}

void ScriptChecker::checkImageFile(const char* file, const char* what) {
    // The number is used up even when the picture turns out to be missing or damaged, so one bad
    // file does not shift the numbers of those after it. Past the table's end the file is not
    // looked at, since it would get no texture anyway.
    const int number = textureNumber++;
    if (number >= textureTableSize) {
        problem("%s %s gets no texture: all %d texture numbers are in use", what, file, textureTableSize);
        return;
    }
    checkJpeg(file, what);
}

// False, after the problem, when the player could not load the picture.
bool ScriptChecker::checkJpeg(const char* file, const char* what) {
    const std::string path = found(file, what);
    const std::string unreadable = unreadableReason(path.c_str());
    if (!unreadable.empty()) {
        problem("%s %s: %s", what, file, unreadable.c_str());
        return false;
    }
    const platform::JpegHeader header = platform::readJpegHeader(path.c_str());
    // A height of 0 is how a header that could not be read shows itself.
    if (header.height == 0) {
        problem("%s %s is not a readable JPEG", what, file);
        return false;
    }
    // Tested before the buffer below is allocated, so a huge size in a header does not turn into a
    // huge allocation. A picture of 640 x 480 takes 921600 bytes there.
    if (!header.withinLimit()) {
        problem("%s %s is %d x %d pixels, larger than the %d the player loads", what, file, header.width,
                header.height, platform::jpegSideLimit);
        return false;
    }
    std::vector<unsigned char> rgb(size_t(header.width) * size_t(header.height) * 3);
    // The whole picture is decoded because a good header says nothing about the data after it. The
    // pixels themselves are thrown away.
    if (!platform::decodeJpeg(path.c_str(), rgb.data(), header.width, header.height)) {
        problem("%s %s is damaged: it does not decode", what, file);
        return false;
    }
    return true;
}

// The player plays on without music, but silently: the show's own soundtrack
// is the one thing its timing is made against.
void ScriptChecker::checkSoundtrack() {
    // INT_MAX goes with the read because decodeSound() takes the size as an int.
    const FileBytes bytes = readWholeFile(found(soundtrackFile, "soundtrack").c_str(), INT_MAX);
    if (!bytes.result.ok()) {
        problem("soundtrack %s: %s; the show would play in silence", soundtrackFile, bytes.result.detail.c_str());
        return;
    }
    std::vector<int16_t> samples;
    // Emptiness is tested first, so the decoder is not called with no data; the message makes the
    // same choice, because lastSoundFailure() would then speak of some other call.
    if (bytes.empty() || !platform::decodeSound(bytes.data(), int(bytes.size), soundtrackRate, samples))
        problem("soundtrack %s is not an MP3 the player can play (%s); the show would play in silence", soundtrackFile,
                bytes.empty() ? "the file is empty" : platform::lastSoundFailure().detail.c_str());
}

// The font sheet draws the console and the light picture the sun and the
// flashes; both load before the script.
void ScriptChecker::checkPlayerFiles() {
    // These files are named by no script line, so their findings read "FILE: message". The
    // pictures go straight to checkJpeg() and so take no number from `textureNumber`.
    lineNumber = 0;
    checkJpeg(fontSheetFile, "font sheet");
    checkJpeg(lightPictureFile, "light picture");
    checkSoundtrack();
}

// `w` must already be within the declared worlds, as it indexes both vectors; checkValues() sees
// to that.
void ScriptChecker::checkWorldFile(int32_t w, const char* file) {
    // Set before the file is read, so that after a failed load a camera line blames the file and
    // not the order of the lines.
    declared[size_t(w)] = true;
    const FileBytes bytes = readWholeFile(found(file, "world file").c_str());
    if (!bytes.result.ok()) {
        problem("world file %s: %s", file, bytes.result.detail.c_str());
        return;
    }
    auto world = std::make_unique<World>();
    const LoadResult read = readWorldBytes(*world, bytes.data(), bytes.size, file);
    if (!read.ok()) {
        problem("%s", read.detail.c_str());
        return;
    }
    // The player loads the maps' images right after the world.
    const std::string mapImage = std::string("world ") + file + ": map image";
    // Each map takes a texture number in material order, the diffuse one before the reflection
    // one. That order decides which pictures go without when the table runs out.
    for (int32_t i = 0; i < world->materialCount; ++i) {
        const Material& material = world->materials[i];
        if (material.hasDiffuseMap) checkImageFile(material.diffuseMap->fileName, mapImage.c_str());
        if (material.hasReflectionMap) checkImageFile(material.reflectionMap->fileName, mapImage.c_str());
    }
    // Reached only when the world loaded; the returns above leave the entry as it was. Damaged map
    // images do not keep the world out, so its cameras can still be checked.
    worlds[size_t(w)] = std::move(world);
}

void ScriptChecker::checkAuthoring(const ScriptLine& line) {
    if (const char* why = authoringProblem(line)) {
        problem("%s", why);
        return;
    }
    // Taken only after authoringProblem() has found nothing wrong with the line's values.
    const float seconds = line.values[0].number;
    switch (line.keyword->declares) {
    case Declares::showEnd:
        // The warning stands at the repeated line, not at the first one, and a third line gets its
        // own.
        if (endShowRead) warning("a second endShow line: the last one holds");
        endShowRead = true;
        break;
    case Declares::tempo:
        if (tempoRead) warning("a second tempo line: the last one holds");
        tempoRead = true;
        break;
    case Declares::marker:
        // A marker at exactly the show's end is accepted.
        if (seconds > showEnd)
            problem("marker %s at %g s is after the presentation ends at %g s", line.values[1].text.c_str(),
                    double(seconds), double(showEnd));
        break;
    default: break;
    }
}

// Goes through the values in the keyword's order, carrying the world and the start time along. A
// camera or world file is therefore judged against a world named earlier on the same line, and an
// end time against the start before it.
void ScriptChecker::checkValues(const ScriptLine& line) {
    if (line.keyword->authoring()) {
        checkAuthoring(line);
        return;
    }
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
            // Either no world came before the camera or checkIndex() has already reported it, so a
            // second message is spared and the vectors are not indexed out of range.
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
        // A single moment is treated as a window of one second: a moment at -0.5 s passes, while
        // one at -1 s ends at 0 and is reported.
        case Role::moment: checkWindow(value.number, value.number + 1.0f); break;
        case Role::imageFile: checkImageFile(value.text.c_str(), "image file"); break;
        case Role::worldFile:
            // A world out of range was reported at its own value; its file is then not opened, and
            // its map images take no texture numbers.
            if (world >= 0 && world < counts.scenes) checkWorldFile(world, value.text.c_str());
            break;
        case Role::layers:
            if (value.integer < 0 || value.integer > blurLayerLimit)
                problem("blurScene draws 0 to %d layers; %d is clamped", blurLayerLimit, value.integer);
            break;
        case Role::other:
        case Role::count: break;
        }
    }
}

// Turns the parser's verdict on a line into a message. Only lines without a parse problem, or with
// just an index out of range, go on to have their values checked.
void ScriptChecker::checkLine(const ScriptLine& line) {
    lineNumber = line.number;
    if (line.continues)
        problem("the line is longer than %d characters; its rest is read as a line of its own", scriptLineSize - 1);
    switch (line.problem) {
    case LineProblem::noKeyword: {
        // For "  foo 3" two blanks are skipped and three characters measured, so the message
        // quotes 'foo'. A length of 0 means the line holds nothing but blanks.
        const char* text = line.text.c_str() + std::strspn(line.text.c_str(), " \t");
        const size_t length = std::strcspn(text, " \t\r\n");
        if (length == 0)
            problem("a line of blanks is not empty: it is read as an unknown keyword");
        else
            problem("unknown keyword '%.*s'; the line is ignored", int(length), text);
        return;
    }
    case LineProblem::missingValues:
        // Optional values are taken off the number needed: a keyword with 6 values, 2 of them
        // optional, is said to need 4.
        problem("%s needs %d values (\"%s\"), the line gives %d; the line is ignored", line.keyword->name,
                line.keyword->valueCount - line.keyword->optionalValues, line.keyword->format + 3, line.supplied);
        return;
    case LineProblem::valueOutOfRange:
        // `problemValue` counts from 0, the message from 1.
        problem("%s: value %d does not fit in 32 bits; the line is ignored", line.keyword->name,
                line.problemValue + 1);
        return;
    case LineProblem::none:
    // An index out of range gets its message from checkValues(), which knows which value is wrong.
    // Such a line does not count as an event, whereas one whose time window never opens still
    // does.
    case LineProblem::indexOutOfRange:
        if (line.problem == LineProblem::none && line.keyword->declares == Declares::nothing) ++summed.events;
        checkValues(line);
        return;
    }
}

bool ScriptChecker::run() {
    // Reports name the script as it exists, so that FILE:LINE leads to it.
    const std::string named = fileName;
    // Replaced before anything is reported, because report() copies this name into each finding.
    fileName = platform::resolveWindowsPath(named).path;
    const FileBytes file = readWholeFile(fileName.c_str());
    if (!file.result.ok()) {
        // found() is not reached on this path, so the unreadable script is recorded here by hand.
        if (reachedFiles) reachedFiles->push_back({platform::withSlashes(named), fileName, false, 0});
        std::fprintf(stderr, "h7: cannot open scene script %s: %s\n", named.c_str(), file.result.detail.c_str());
        return false;
    }
    // Called for its warning and its record; the path it returns is already in `fileName`.
    // `lineNumber` is still 0, so a warning concerns the script as a whole.
    found(named.c_str(), "scene script");
    if (withPlayerFiles) checkPlayerFiles();
    const ParsedScript script = parseScript(file.text());
    counts = script.counts;
    summed.worlds = counts.scenes;
    summed.images = counts.images;
    summed.showEndMs = readShowFacts(script).endMs;
    // Has to be set before the lines are checked, since windows and markers are compared with it.
    // 83500 ms become 83.5 s.
    showEnd = float(summed.showEndMs) / 1000.0f;
    // One entry per declared world, so an index that passes checkIndex() is valid in both vectors.
    worlds.resize(size_t(counts.scenes));
    declared.resize(size_t(counts.scenes));
    for (const ScriptLine& line : script.lines) checkLine(line);
    // Added directly, because report() would drop it at the limit; the list can thus end one
    // longer than the limit.
    if (findingsBeyond > 0)
        findings.push_back({fileName, 0, true,
                            "and " + std::to_string(findingsBeyond) + " more findings (h7 check lists them all)"});
    return true;
}

}  // namespace

std::string Finding::text() const {
    std::string where = file + ":";
    if (line > 0) where += std::to_string(line) + ":";
    return where + (warning ? " warning: " : " ") + message;
}

std::string ScriptSummary::text() const {
    char text[160];
    // %g keeps six significant digits and drops trailing zeros, so 83500 ms print as 83.5 and
    // 1234567 ms as 1234.57.
    std::snprintf(text, sizeof text, "%d worlds, %d images, %d events; the show ends at %g s", worlds, images, events,
                  showEndMs / 1000.0);
    return text;
}

// When the script cannot be read, `findings` and `summary` stay as they were; only `reachedFiles`,
// if given, gains an entry. `summary` may be null.
bool checkScript(const char* fileName, bool withPlayerFiles, std::vector<Finding>& findings,
                 std::vector<ReachedFile>* reachedFiles, ScriptSummary* summary, size_t findingLimit) {
    ScriptChecker checker(fileName, withPlayerFiles, findings, reachedFiles, findingLimit);
    if (!checker.run()) return false;
    if (summary) *summary = checker.summary();
    return true;
}
