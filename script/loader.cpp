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

void allocate(Timeline& timeline, const ScriptCounts& counts) {
    timeline.sceneCount = counts.scenes;
    timeline.imageCount = counts.images;
    timeline.colorCount = counts.colours;
    timeline.eventCount = counts.events;
    timeline.background = initialBackground;
    scriptColors = new Vec3[timeline.colorCount];
    timeline.declaredColors.assign(size_t(timeline.colorCount), Vec3{});
    worlds = new World[timeline.sceneCount];
    timeline.events = new TimelineEvent[timeline.eventCount];
    images = new ScriptImage[timeline.imageCount];
}

// A line that is not read gives up the event slot it was counted for.
void dropLine(Timeline& timeline, const ScriptLine& line) {
    report("qmrs error: [%s] ignored", line.text.c_str());
    if (line.counted == Counted::event) --timeline.eventCount;
}

void createScene(Timeline& timeline, int32_t w, const std::string& file) {
    // Drawn before the world is read, so the disc never shows all white.
    showLoadingProgress((1.0f / float(timeline.sceneCount)) * float(w));
    loadWorld(worlds[w], contentPath(file.c_str()).c_str());
    worlds[w].printSummary();
    report("qmrs loaded world[%i]: [%s]", w, shownName(file).c_str());
}

void loadImage(int32_t i, const std::string& file) {
    images[i].texture = loadTexture(file.c_str());
    report("image[%i] texture[%i] loaded : [%s]", i, images[i].texture, shownName(file).c_str());
}

void loadMaskedImage(int32_t i, const std::string& file, const std::string& maskFile) {
    images[i].texture = loadTexture(file.c_str());
    images[i].maskTexture = loadTexture(maskFile.c_str());
    images[i].mode = 3;
    report("image[%i] texture[%i] loaded : [%s]", i, images[i].texture, shownName(file).c_str());
    report("image[%i] mask-texture[%i] loaded : [%s]", i, images[i].maskTexture, shownName(maskFile).c_str());
}

void createColor(Timeline& timeline, int32_t c, int32_t r, int32_t g, int32_t b) {
    // Divided by 256, so 255 gives 0.99609375.
    constexpr float scale = 0.00390625f;
    scriptColors[c] = {float(r) * scale, float(g) * scale, float(b) * scale};
    timeline.declaredColors[size_t(c)] = scriptColors[c];
    report("qmrs scriptColors[%i] %i %i %i ", c, r, g, b);
}

void configureTag(int32_t w, int32_t stepMs, float r, float g, float b) {
    worlds[w].tagStepMs = stepMs;
    worlds[w].tagColor = {r, g, b};
    report("bjkshj");
}

// Does the work of a declaration line at once.
void declare(Timeline& timeline, const ScriptLine& line) {
    const std::vector<ScriptValue>& v = line.values;
    switch (line.keyword->declares) {
    case Declares::scene: createScene(timeline, v[0].integer, v[1].text); break;
    case Declares::image: loadImage(v[0].integer, v[1].text); break;
    case Declares::maskedImage: loadMaskedImage(v[0].integer, v[1].text, v[2].text); break;
    case Declares::colour: createColor(timeline, v[0].integer, v[1].integer, v[2].integer, v[3].integer); break;
    case Declares::tag: configureTag(v[0].integer, v[1].integer, v[2].number, v[3].number, v[4].number); break;
    case Declares::nothing:
    case Declares::showEnd:
    case Declares::tempo:
    case Declares::marker: break;
    }
}

// The console lines of the spectacle events, with the values as written.
void echoSpectacle(const ScriptLine& line, const char* name) {
    const std::vector<ScriptValue>& v = line.values;
    if (line.keyword->oneShot)
        report("%s: %f %f %f", name, double(v[1].number), double(v[2].number), double(v[3].number));
    else
        report("%s: %f %f %i %i %f", name, double(v[0].number), double(v[1].number), v[2].integer, v[3].integer,
               double(v[4].number));
}

// Fills the slot from an event line. False when the line names a camera
// below 0 (a camera beyond the world's last one becomes 0, with a console
// line).
bool fillEvent(const ScriptLine& line, TimelineEvent& slot) {
    const Keyword& keyword = *line.keyword;
    slot = {};
    slot.code = int32_t(keyword.code);
    int32_t scene = 0;
    for (int k = 0; k < keyword.valueCount; ++k) {
        const KeywordValue& value = keyword.values[k];
        const ScriptValue& given = line.values[size_t(k)];
        if (int32_t* field = integerField(slot, value.field)) {
            int32_t integer = given.integer;
            if (value.role == Role::world) scene = integer;
            if (value.role == Role::count) integer = std::clamp(integer, 0, spectaclePoolSize);
            if (value.role == Role::layers) integer = std::clamp(integer, 0, blurLayerLimit);
            if (value.role == Role::camera) {
                if (integer < 0) return false;
                if (integer > worlds[scene].cameraCount - 1) {
                    integer = 0;
                    report("camera does not exist!");
                }
            }
            *field = integer;
        } else if (float* field = numberField(slot, value.field)) {
            *field = given.number;
            if (value.role == Role::moment) slot.end = given.number + 1.0f;
        }
    }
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
    releaseScript(timeline);
    allocate(timeline, script.counts);
    int32_t cursor = 0;
    for (const ScriptLine& line : script.lines) {
        if (line.problem != LineProblem::none) {
            dropLine(timeline, line);
        } else if (line.keyword->authoring()) {
            // An indented one was counted for an event slot it does not fill.
            if (line.counted == Counted::event) --timeline.eventCount;
        } else if (line.keyword->declares == Declares::tag) {
            // Takes the slot of its counting and leaves it empty.
            declare(timeline, line);
            timeline.events[cursor++] = {};
        } else if (line.keyword->declares != Declares::nothing) {
            declare(timeline, line);
        } else if (!fillEvent(line, timeline.events[cursor])) {
            dropLine(timeline, line);
        } else {
            ++cursor;
        }
    }
    timeline.show = readShowFacts(script);
    report("qmrs loaded: %i timesteps", timeline.eventCount);
}

bool loadScript(Timeline& timeline, const char* fileName) {
    const FileBytes file = readWholeFile(contentPath(fileName).c_str());
    if (file.failure != FileFailure::none) {
        releaseScript(timeline);
        std::fprintf(stderr, "helix7: cannot open scene script %s: %s\n", fileName, file.reason.c_str());
        return false;
    }
    applyScript(timeline, parseScript(file.text()));
    return true;
}

void releaseScript(Timeline& timeline) {
    delete[] scriptColors;
    delete[] worlds;
    delete[] timeline.events;
    delete[] images;
    scriptColors = nullptr;
    worlds = nullptr;
    images = nullptr;
    timeline = Timeline{};
}
