/*
 * Fills a Timeline from a parsed script. loadScript reads and parses the file, and applyScript
 * clears the timeline, sizes its arrays from the counting pass and then works through the lines in
 * script order. Declarations take effect at once through declare, while event lines are written by
 * fillEvent into the slot at a cursor. Slots were counted before it was known which lines hold, so
 * dropped lines lower the event count and the surplus is cut off at the end. Order matters within
 * a script: a camera is checked against its world as loaded so far.
 */
#include "script/loader.h"

#include "effects/blur.h"
#include "effects/line_and_circle_pools.h"
#include "effects/loading_screen.h"
#include "media/content_path.h"
#include "media/texture.h"
#include "platform/file_bytes.h"
#include "platform/windows_path.h"
#include "script/event_fields.h"
#include "script/report.h"
#include "world/loader.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>

namespace {

// File names are shown with this system's separator: a script written on
// Windows then prints what its plain twin prints.
std::string shownName(const std::string& named) { return platform::withSlashes(named.c_str()); }

// Sizes the arrays before any line runs. During the loop they do not grow, so references to
// worlds, images and slots stay valid while lines are applied.
void allocate(Timeline& timeline, const ScriptCounts& counts) {
    timeline.worlds.resize(size_t(counts.scenes));
    timeline.images.resize(size_t(counts.images));
    timeline.colors.resize(size_t(counts.colours));
    timeline.declaredColors.resize(size_t(counts.colours));
    timeline.events.resize(size_t(counts.events));
    timeline.background = initialBackground;
}

// A line that is not read gives up the event slot it was counted for.
void dropLine(int32_t& eventCount, const ScriptLine& line) {
    report("qmrs error: [%s] ignored", line.text.c_str());
    // Lines counted as a world, image or colour have no event slot to give back. Their array
    // elements simply stay at their initial state.
    if (line.counted == Counted::event) --eventCount;
}

void createScene(Timeline& timeline, int32_t w, const std::string& file) {
    World& world = timeline.worlds[size_t(w)];
    // Drawn before the world is read, so the disc never shows all white.
    showLoadingProgress((1.0f / float(timeline.worlds.size())) * float(w));
    loadWorld(world, contentPath(file.c_str()).c_str());
    world.printSummary();
    report("qmrs loaded world[%i]: [%s]", w, shownName(file).c_str());
}

void loadImage(ScriptImage& image, int32_t i, const std::string& file) {
    image.texture = loadTexture(file.c_str());
    report("image[%i] texture[%i] loaded : [%s]", i, image.texture, shownName(file).c_str());
}

void loadMaskedImage(ScriptImage& image, int32_t i, const std::string& file, const std::string& maskFile) {
    image.texture = loadTexture(file.c_str());
    image.maskTexture = loadTexture(maskFile.c_str());
    image.mode = 3;
    report("image[%i] texture[%i] loaded : [%s]", i, image.texture, shownName(file).c_str());
    report("image[%i] mask-texture[%i] loaded : [%s]", i, image.maskTexture, shownName(maskFile).c_str());
}

void createColor(Timeline& timeline, int32_t c, int32_t r, int32_t g, int32_t b) {
    // Divided by 256, so 255 gives 0.99609375.
    constexpr float scale = 0.00390625f;
    timeline.colors[size_t(c)] = {float(r) * scale, float(g) * scale, float(b) * scale};
    // Both arrays receive the same value, and a later line for the same index overwrites both.
    timeline.declaredColors[size_t(c)] = timeline.colors[size_t(c)];
    report("qmrs scriptColors[%i] %i %i %i ", c, r, g, b);
}

void configureTag(World& world, int32_t stepMs, float r, float g, float b) {
    world.tagStepMs = stepMs;
    world.tagColor = {r, g, b};
    report("bjkshj");
}

// Does the work of a declaration line at once.
void declare(Timeline& timeline, const ScriptLine& line) {
    // Values are taken by their position in the keyword's row, and indexes are used without a
    // check. This must therefore be called just for lines whose problem is LineProblem::none.
    const std::vector<ScriptValue>& v = line.values;
    switch (line.keyword->declares) {
    case Declares::scene: createScene(timeline, v[0].integer, v[1].text); break;
    case Declares::image: loadImage(timeline.images[size_t(v[0].integer)], v[0].integer, v[1].text); break;
    case Declares::maskedImage:
        loadMaskedImage(timeline.images[size_t(v[0].integer)], v[0].integer, v[1].text, v[2].text);
        break;
    case Declares::colour: createColor(timeline, v[0].integer, v[1].integer, v[2].integer, v[3].integer); break;
    case Declares::tag:
        configureTag(timeline.worlds[size_t(v[0].integer)], v[1].integer, v[2].number, v[3].number, v[4].number);
        break;
    case Declares::nothing:
    case Declares::showEnd:
    case Declares::tempo:
    case Declares::marker: break;
    }
}

// The console lines of the spectacle events, with the values as written.
void echoSpectacle(const ScriptLine& line, const char* name) {
    const std::vector<ScriptValue>& v = line.values;
    // The one-shot resets begin with their time, which is left out of the output, so printing
    // starts at v[1]. The draw lines print all five values.
    if (line.keyword->oneShot)
        report("%s: %f %f %f", name, double(v[1].number), double(v[2].number), double(v[3].number));
    else
        report("%s: %f %f %i %i %f", name, double(v[0].number), double(v[1].number), v[2].integer, v[3].integer,
               double(v[4].number));
}

// Fills the slot from an event line. False when the line names a camera
// below 0 (a camera beyond the world's last one becomes 0, with a console
// line).
bool fillEvent(const std::vector<World>& worlds, const ScriptLine& line, TimelineEvent& slot) {
    const Keyword& keyword = *line.keyword;
    // Clears what a rejected line may have left: a false return can come after code and scene were
    // already written, and the same slot is then used for the next event.
    slot = {};
    slot.code = int32_t(keyword.code);
    // Remembers the world for the camera check further down. This works because the useCamera row
    // lists the world before the camera.
    int32_t scene = 0;
    for (int k = 0; k < keyword.valueCount; ++k) {
        const KeywordValue& value = keyword.values[k];
        const ScriptValue& given = line.values[size_t(k)];
        // The field decides the type: integerField returns null for number fields, and the value
        // is then tried as a float.
        if (int32_t* field = integerField(slot, value.field)) {
            int32_t integer = given.integer;
            if (value.role == Role::world) scene = integer;
            // The slot gets the clamped number, while line.values keeps the one written. A count
            // of -5 is stored as 0 and still echoed as -5.
            if (value.role == Role::count) integer = std::clamp(integer, 0, spectaclePoolSize);
            if (value.role == Role::layers) integer = std::clamp(integer, 0, blurLayerLimit);
            if (value.role == Role::camera) {
                if (integer < 0) return false;
                // With three cameras the highest valid number is 2, so 3 becomes 0. A world with a
                // cameraCount of 0 also ends up with camera 0, and the console line is printed
                // even if the script asked for 0.
                if (integer > worlds[size_t(scene)].cameraCount - 1) {
                    integer = 0;
                    report("camera does not exist!");
                }
            }
            *field = integer;
        } else if (float* field = numberField(slot, value.field)) {
            *field = given.number;
            // The line gives no end for a one-shot event, so it is derived here: a time of 12.5
            // gives the window 12.5 to 13.5.
            if (value.role == Role::moment) slot.end = given.number + 1.0f;
        }
    }
    // Runs after the loop, so a line that fillEvent rejects is not echoed.
    switch (keyword.code) {
    case EventCode::resetCircleSpekakel: echoSpectacle(line, "resetcircvlespektakel"); break;
    case EventCode::drawCircleSpektakel: echoSpectacle(line, "drawcircvlespektakel"); break;
    case EventCode::resetLineSpekakel: echoSpectacle(line, "resetLinespektakel"); break;
    case EventCode::drawLineSpektakel: echoSpectacle(line, "drawLinespektakel"); break;
    default: break;
    }
    return true;
}

}  // namespace

void applyScript(Timeline& timeline, const ParsedScript& script) {
    // Has to come first: it resets the whole timeline, including the arrays that allocate sizes
    // next.
    releaseScript(timeline);
    allocate(timeline, script.counts);
    size_t cursor = 0;
    // Starts at the counted number and goes down for each dropped line that had a slot. With three
    // event lines and one dropped, the cursor stops at 2, this ends at 2, and the third slot is
    // cut off.
    int32_t eventCount = script.counts.events;
    for (const ScriptLine& line : script.lines) {
        // Tested before anything else because the branches below dereference line.keyword and use
        // its values unchecked.
        if (line.problem != LineProblem::none) {
            dropLine(eventCount, line);
        } else if (line.keyword->authoring()) {
            // An indented one was counted for an event slot it does not fill.
            if (line.counted == Counted::event) --eventCount;
        } else if (line.keyword->declares == Declares::tag) {
            // Takes the slot of its counting and leaves it empty.
            declare(timeline, line);
            // The cursor moves on although the slot is empty, so configureTag is part of the
            // number of timesteps reported.
            timeline.events[cursor++] = {};
        } else if (line.keyword->declares != Declares::nothing) {
            declare(timeline, line);
        } else if (!fillEvent(timeline.worlds, line, timeline.events[cursor])) {
            // The cursor stays where it is, so the next event line takes over this slot.
            dropLine(eventCount, line);
        } else {
            ++cursor;
        }
    }
    // The slots that dropped lines gave up come off the end.
    timeline.events.resize(size_t(eventCount));
    report("qmrs loaded: %i timesteps", eventCount);
    // Set after releaseScript, which would otherwise wipe it along with the rest of the timeline.
    timeline.show = readShowFacts(script);
}

LoadResult loadScript(Timeline& timeline, const char* fileName) {
    const FileBytes file = readWholeFile(contentPath(fileName).c_str());
    // A script that cannot be read leaves an empty timeline, not the previous show.
    if (!file.result.ok()) {
        releaseScript(timeline);
        std::fprintf(stderr, "helix7: cannot open scene script %s: %s\n", fileName, file.result.detail.c_str());
        return {file.result.failure, fileName, file.result.detail};
    }
    applyScript(timeline, parseScript(file.text()));
    // Dropped lines do not make the load fail; they show up as console reports alone.
    return {LoadFailure::none, fileName, {}};
}

// Assigning a new Timeline puts the members back to their initial state, so calling this on an
// already empty timeline does no harm.
void releaseScript(Timeline& timeline) { timeline = Timeline{}; }
