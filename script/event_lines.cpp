/*
 * Turns one event line of the script into one TimelineEvent. findEventReader picks the reader by
 * keyword; the reader scans into locals, checks indexes against the timeline's counts, and assigns
 * the slot as a whole once nothing can fail any more. That order is what keeps the slot untouched
 * when a reader returns false. Lines of the same shape share a helper that takes the format and
 * the event code. Worlds have to be loaded before the lines that refer to their cameras are read.
 */
#include "script/event_lines.h"

#include "effects/line_and_circle_pools.h"
#include "script/report.h"
#include "script/script_formats.h"
#include "script/script_line.h"
#include "world/world.h"

#include <algorithm>

namespace {

// Unlike the other readers this one writes to the world itself, at the moment the line is read.
// The slot is then cleared rather than given a code, and the true result means it still counts as
// used.
bool readConfigureTag(Timeline& timeline, const char* text, TimelineEvent& slot) {
    int32_t w = 0, stepMs = 0;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    if (!scanLine(text, scriptFormat::configureTag, &w, &stepMs, &r, &g, &b) || !inRange(w, timeline.sceneCount))
        return false;
    worlds[w].tagStepMs = stepMs;
    worlds[w].tagColor = {r, g, b};
    slot = {};
    report("bjkshj");
    return true;
}

bool readPlayScene(Timeline& timeline, const char* text, TimelineEvent& slot) {
    int32_t w = 0;
    float start = 0.0f, end = 0.0f;
    if (!scanLine(text, scriptFormat::playScene, &w, &start, &end) || !inRange(w, timeline.sceneCount)) return false;
    // Assigning a whole new event resets the members not named here to their defaults, so nothing
    // of an earlier use of the slot remains. World 1 with times 10 and 25 gives code 100, scene 1
    // and the window 10 to 25.
    slot = {.code = 100, .scene = w, .start = start, .end = end};
    return true;
}

bool readUseCamera(Timeline& timeline, const char* text, TimelineEvent& slot) {
    int32_t w = 0, camera = 0;
    float time = 0.0f;
    // The world index is checked before worlds[w] is read below. A negative camera rejects the
    // line, whereas one that is too high is replaced.
    if (!scanLine(text, scriptFormat::useCamera, &w, &camera, &time) || !inRange(w, timeline.sceneCount) || camera < 0)
        return false;
    // With a cameraCount of 3 the last valid number is 2, so camera 5 becomes 0 and the line is
    // kept. In a world with a cameraCount of 0 even camera 0 takes this branch, because 0 is above
    // -1. The count is the one the world holds when this line is read.
    if (camera > worlds[w].cameraCount - 1) {
        camera = 0;
        report("camera does not exist!");
    }
    // The script gives a single time, and the window is made one second long: 12.5 runs to 13.5.
    // The other readers of one-time events that take a time build their window the same way.
    slot = {.code = 200, .scene = w, .param1 = camera, .start = time, .end = time + 1.0f};
    return true;
}

bool readCameraLens(Timeline&, const char* text, TimelineEvent& slot) {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    if (!scanLine(text, scriptFormat::cameraLens, &a, &b, &c, &d)) return false;
    // The line carries no time, so start and end keep the defaults of a new event.
    slot = {.code = 210, .value1 = a, .value2 = b, .value3 = c, .value4 = d};
    return true;
}

bool readResetAnim(Timeline& timeline, const char* text, TimelineEvent& slot) {
    int32_t w = 0;
    float time = 0.0f;
    if (!scanLine(text, scriptFormat::resetAnim, &w, &time) || !inRange(w, timeline.sceneCount)) return false;
    slot = {.code = 220, .scene = w, .start = time, .end = time + 1.0f};
    return true;
}

bool readClearColor(Timeline&, const char* text, TimelineEvent& slot) {
    float time = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    if (!scanLine(text, scriptFormat::clearColor, &time, &r, &g, &b)) return false;
    // In the script the time comes first and the colour after it; the components go into value1 to
    // value3 as written, without the division by 256 that createColorRGB applies.
    slot = {.code = 230, .start = time, .end = time + 1.0f, .value1 = r, .value2 = g, .value3 = b};
    return true;
}

bool readBlurScene(Timeline&, const char* text, TimelineEvent& slot) {
    int32_t layers = 0;
    float start = 0.0f, end = 0.0f;
    if (!scanLine(text, scriptFormat::blurScene, &layers, &start, &end)) return false;
    slot = {.code = 300, .param1 = layers, .start = start, .end = end};
    return true;
}

// "interlaceScene" and "circleflash": a window and a value running from/to.
bool readRamp(const char* text, const char* format, int32_t code, TimelineEvent& slot) {
    // The format passed in must read four numbers in exactly this order, since the addresses below
    // are fixed. For 10, 20, 0 and 1 the slot gets the window 10 to 20 and the values 0 and 1.
    float start = 0.0f, end = 0.0f, from = 0.0f, to = 0.0f;
    if (!scanLine(text, format, &start, &end, &from, &to)) return false;
    slot = {.code = code, .start = start, .end = end, .value1 = from, .value2 = to};
    return true;
}

bool readInterlaceScene(Timeline&, const char* text, TimelineEvent& slot) {
    return readRamp(text, scriptFormat::interlaceScene, 310, slot);
}

bool readCircleFlash(Timeline&, const char* text, TimelineEvent& slot) {
    return readRamp(text, scriptFormat::circleflash, 320, slot);
}

bool readBackgroundSun(Timeline& timeline, const char* text, TimelineEvent& slot) {
    float start = 0.0f, end = 0.0f, factor = 0.0f;
    int32_t c1 = 0, c2 = 0;
    if (!scanLine(text, scriptFormat::backgroundSun, &start, &end, &c1, &c2, &factor) ||
        !inRange(c1, timeline.colorCount) || !inRange(c2, timeline.colorCount))
        return false;
    // The slot stores the colour indexes, not the colours. Both are checked first, so an index
    // outside the colour array does not get into an event.
    slot = {.code = 330, .param1 = c1, .param2 = c2, .start = start, .end = end, .value1 = factor};
    return true;
}

bool readInterpolateColor(Timeline& timeline, const char* text, TimelineEvent& slot) {
    int32_t c = 0, c1 = 0, c2 = 0;
    float start = 0.0f, end = 0.0f;
    // The three indexes come before the times in the script, and one bad index is enough to reject
    // the line.
    if (!scanLine(text, scriptFormat::interpolateColor, &c, &c1, &c2, &start, &end) ||
        !inRange(c, timeline.colorCount) || !inRange(c1, timeline.colorCount) || !inRange(c2, timeline.colorCount))
        return false;
    slot = {.code = 340, .param1 = c, .param2 = c1, .param3 = c2, .start = start, .end = end};
    return true;
}

bool readColorScreen(Timeline& timeline, const char* text, TimelineEvent& slot) {
    int32_t c = 0;
    float value = 0.0f, start = 0.0f, end = 0.0f;
    if (!scanLine(text, scriptFormat::colorScreen, &c, &value, &start, &end) || !inRange(c, timeline.colorCount))
        return false;
    // The value stands between the colour and the window in the script, but goes to value1: 2,
    // 0.5, 10, 20 gives param1 2, value1 0.5, start 10 and end 20.
    slot = {.code = 350, .param1 = c, .start = start, .end = end, .value1 = value};
    return true;
}

// "drawFullscreenPicture" and "drawPicture": an image and a window.
bool readPicture(Timeline& timeline, const char* text, const char* format, int32_t code, TimelineEvent& slot) {
    int32_t i = 0;
    float start = 0.0f, end = 0.0f;
    // The index is checked against imageCount, the size of the array, and not against whether an
    // image has been loaded at that index.
    if (!scanLine(text, format, &i, &start, &end) || !inRange(i, timeline.imageCount)) return false;
    slot = {.code = code, .param1 = i, .start = start, .end = end};
    return true;
}

bool readDrawFullscreenPicture(Timeline& timeline, const char* text, TimelineEvent& slot) {
    return readPicture(timeline, text, scriptFormat::drawFullscreenPicture, 400, slot);
}

bool readDrawPicture(Timeline& timeline, const char* text, TimelineEvent& slot) {
    return readPicture(timeline, text, scriptFormat::drawPicture, 410, slot);
}

// The spectacle resets: a one-shot seeding of a pool around (x, y, z).
bool readSpectacleReset(const char* text, const char* format, int32_t code, const char* name, TimelineEvent& slot) {
    float time = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;
    if (!scanLine(text, format, &time, &x, &y, &z)) return false;
    slot = {.code = code, .start = time, .end = time + 1.0f, .value1 = x, .value2 = y, .value3 = z};
    // The name is used for the console line alone; its spelling differs from the script keyword
    // and has no effect on which event is made.
    report("%s: %f %f %f", name, double(x), double(y), double(z));
    return true;
}

bool readResetCircleSpectacle(Timeline&, const char* text, TimelineEvent& slot) {
    return readSpectacleReset(text, scriptFormat::resetCircleSpekakel, 500, "resetcircvlespektakel", slot);
}

bool readResetLineSpectacle(Timeline&, const char* text, TimelineEvent& slot) {
    return readSpectacleReset(text, scriptFormat::resetLineSpekakel, 560, "resetLinespektakel", slot);
}

// The spectacle draws: n elements of a pool in a script colour. A count
// outside the pool is clamped to it; the console line shows the script's.
bool readSpectacleDraw(Timeline& timeline, const char* text, const char* format, int32_t code, const char* name,
                       TimelineEvent& slot) {
    float start = 0.0f, end = 0.0f, alpha = 0.0f;
    int32_t count = 0, c = 0;
    if (!scanLine(text, format, &start, &end, &count, &c, &alpha) || !inRange(c, timeline.colorCount))
        return false;
    // A count of -5 is stored as 0, and one above spectaclePoolSize as spectaclePoolSize. The
    // local count stays unclamped for the report below. A bad colour index, in contrast, has
    // already rejected the line.
    slot = {.code = code,
            .param1 = std::clamp(count, 0, spectaclePoolSize),
            .param2 = c,
            .start = start,
            .end = end,
            .value1 = alpha};
    report("%s: %f %f %i %i %f", name, double(start), double(end), count, c, double(alpha));
    return true;
}

bool readDrawCircleSpectacle(Timeline& timeline, const char* text, TimelineEvent& slot) {
    return readSpectacleDraw(timeline, text, scriptFormat::drawCircleSpektakel, 550, "drawcircvlespektakel", slot);
}

bool readDrawLineSpectacle(Timeline& timeline, const char* text, TimelineEvent& slot) {
    return readSpectacleDraw(timeline, text, scriptFormat::drawLineSpektakel, 570, "drawLinespektakel", slot);
}

struct EventKeyword {
    const char* keyword;
    EventReader read;
};

// The spellings ("Spekakel", "Spektakel", "circleflash") are the script format's own.
constexpr EventKeyword eventKeywords[] = {
    {"configureTag", readConfigureTag},
    {"playScene", readPlayScene},
    {"useCamera", readUseCamera},
    {"cameraLens", readCameraLens},
    {"resetAnim", readResetAnim},
    {"clearColor", readClearColor},
    {"blurScene", readBlurScene},
    {"interlaceScene", readInterlaceScene},
    {"circleflash", readCircleFlash},
    {"backgroundSun", readBackgroundSun},
    {"interpolateColor", readInterpolateColor},
    {"colorScreen", readColorScreen},
    {"drawFullscreenPicture", readDrawFullscreenPicture},
    {"drawPicture", readDrawPicture},
    {"resetCircleSpekakel", readResetCircleSpectacle},
    {"drawCircleSpektakel", readDrawCircleSpectacle},
    {"resetLineSpekakel", readResetLineSpectacle},
    {"drawLineSpektakel", readDrawLineSpectacle},
};

}  // namespace

// Searches in table order and returns the first match. No keyword in the table begins another, so
// entries can be added anywhere as long as that stays true.
EventReader findEventReader(const char* text) {
    for (const EventKeyword& event : eventKeywords)
        if (startsWith(text, event.keyword)) return event.read;
    return nullptr;
}
