#include "script/loader.h"

#include "script/declarations.h"
#include "script/event_lines.h"
#include "script/report.h"
#include "script/script_line.h"
#include "world/world.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::FILE* openScript(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "r");
    if (!file) std::fprintf(stderr, "helix7: cannot open scene script %s: %s\n", fileName, std::strerror(errno));
    return file;
}

// What the counting pass took a line for. It matches at the first character,
// so a declaration that begins with blanks is counted as an event.
enum class Counted { scene, image, color, event };

Counted countedAs(const char* line) {
    if (startsWith(line, "createScene")) return Counted::scene;
    if (startsWith(line, "loadMaskedImage") || startsWith(line, "loadImage")) return Counted::image;
    if (startsWith(line, "createColorRGB")) return Counted::color;
    return Counted::event;
}

void countLines(Timeline& timeline, std::FILE* file) {
    char line[scriptLineSize];
    while (readScriptLine(file, line)) {
        switch (countedAs(line)) {
        case Counted::scene:
            ++timeline.sceneCount;
            break;
        case Counted::image:
            ++timeline.imageCount;
            break;
        case Counted::color:
            ++timeline.colorCount;
            break;
        case Counted::event:
            ++timeline.eventCount;
            break;
        }
    }
}

void allocate(Timeline& timeline) {
    timeline.background = {0.5f, 0.5f, 0.5f};
    scriptColors = new Vec3[timeline.colorCount];
    worlds = new World[timeline.sceneCount];
    timeline.events = new TimelineEvent[timeline.eventCount];
    images = new ScriptImage[timeline.imageCount];
}

// A line that is not read gives up the event slot it was counted for.
void dropLine(Timeline& timeline, const char* line) {
    report("qmrs error: [%s] ignored", line);
    if (countedAs(line) == Counted::event) --timeline.eventCount;
}

void readLines(Timeline& timeline, std::FILE* file) {
    const int32_t slotCount = timeline.eventCount;
    int32_t cursor = 0;
    char line[scriptLineSize];
    while (readScriptLine(file, line)) {
        const char* text = skipBlanks(line);
        if (DeclarationReader declare = findDeclarationReader(text)) {
            if (!declare(timeline, text)) dropLine(timeline, line);
        } else if (EventReader fill = findEventReader(text)) {
            // Every such line was counted; the cursor check only matters if
            // the file changed between the passes.
            if (cursor < slotCount && fill(timeline, text, timeline.events[cursor]))
                ++cursor;
            else
                dropLine(timeline, line);
        } else {
            dropLine(timeline, line);
        }
    }
}

}  // namespace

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

bool loadScript(Timeline& timeline, const char* fileName) {
    releaseScript(timeline);

    std::FILE* file = openScript(fileName);
    if (!file) return false;
    countLines(timeline, file);
    std::fclose(file);

    allocate(timeline);

    file = openScript(fileName);
    if (!file) {
        releaseScript(timeline);
        return false;
    }
    readLines(timeline, file);
    std::fclose(file);
    report("qmrs loaded: %i timesteps", timeline.eventCount);
    return true;
}
