#include "script/player.h"

#include "effects/background_sun.h"
#include "effects/blur.h"
#include "effects/circle_flash.h"
#include "effects/color_screen.h"
#include "effects/interlace.h"
#include "effects/line_and_circle_pools.h"
#include "effects/pictures.h"
#include "media/clock.h"
#include "media/presentation_files.h"
#include "script/event_fields.h"
#include "script/keywords.h"
#include "world/world.h"

#include "platform/gl.h"

#include <vector>

namespace {

// A blur or interlace event waiting for the next world drawn in this call.
// Both share `pending`, so the later of the two supplies the parameters.
struct Pairing {
    const TimelineEvent* pending = nullptr;
    bool blurPending = false;
    bool interlacePending = false;
};

// The present time of one call: milliseconds for the worlds and the
// spectacles, float seconds for the event windows.
struct Moment {
    int32_t ms;
    float t;
};

float progress(const TimelineEvent& event, float t) { return (t - event.start) / (event.end - event.start); }

template <typename Element>
bool inRange(int32_t index, const std::vector<Element>& elements) {
    return index >= 0 && size_t(index) < elements.size();
}

// The loader only keeps events whose indices address their arrays; this keeps
// the player inside them for any timeline.
bool indicesInRange(const Timeline& timeline, const TimelineEvent& event, const Keyword& keyword) {
    for (int k = 0; k < keyword.valueCount; ++k) {
        const KeywordValue& value = keyword.values[k];
        const int32_t* index = integerField(event, value.field);
        if (!index) continue;
        if (value.role == Role::world && !inRange(*index, timeline.worlds)) return false;
        if (value.role == Role::image && !inRange(*index, timeline.images)) return false;
        if (value.role == Role::colour && !inRange(*index, timeline.colors)) return false;
    }
    return true;
}

void playScene(Timeline& timeline, const TimelineEvent& event, Moment now, Pairing& pairing,
               const PictureArea& picture) {
    float alpha = 0.0f;
    if (pairing.interlacePending) {
        const TimelineEvent& pending = *pairing.pending;
        alpha = pending.value1 + progress(pending, now.t) * (pending.value2 - pending.value1);
    }
    timeline.worlds[size_t(event.scene)].render(now.ms);
    if (pairing.blurPending) {
        blurPass(renderTargetTexture, pairing.pending->param1, picture);
        pairing.blurPending = false;
    }
    if (pairing.interlacePending) {
        drawInterlace(alpha);
        pairing.interlacePending = false;
    }
}

// Not a blend from A to B: each channel of D rises from 0 towards A - B when
// A's is the greater, otherwise towards A + B (red starting from B). Each
// channel reads the colours just before it is written, so a target that is
// also a source feeds back.
void interpolateColor(std::vector<Vec3>& colors, const TimelineEvent& event, float p) {
    Vec3& d = colors[size_t(event.param1)];
    const Vec3& a = colors[size_t(event.param2)];
    const Vec3& b = colors[size_t(event.param3)];
    d.x = a.x > b.x ? p * (a.x - b.x) : p * a.x + b.x;
    d.y = a.y > b.y ? p * (a.y - b.y) : p * (a.y + b.y);
    d.z = a.z > b.z ? p * (a.z - b.z) : p * (a.z + b.z);
}

// What an event changes that outlasts its frame. True when that is all the
// event does; the drawing events are left to draw().
bool changeState(Timeline& timeline, const TimelineEvent& event, Moment now) {
    switch (EventCode(event.code)) {
    case EventCode::useCamera: timeline.worlds[size_t(event.scene)].selectCamera(event.param1); return true;
    case EventCode::resetAnim: timeline.worlds[size_t(event.scene)].resetAnimation(now.ms); return true;
    case EventCode::clearColor: timeline.background = {event.value1, event.value2, event.value3}; return true;
    case EventCode::interpolateColor: interpolateColor(timeline.colors, event, progress(event, now.t)); return true;
    case EventCode::resetCircleSpekakel: seedCirclePool(event.value1, event.value2, event.value3); return true;
    case EventCode::resetLineSpekakel: seedLinePool(event.value1, event.value2, event.value3); return true;
    case EventCode::cameraLens: return true;  // does nothing
    default: return false;
    }
}

void draw(Timeline& timeline, TimelineEvent& event, Moment now, Pairing& pairing, const PictureArea& picture) {
    const std::vector<Vec3>& colors = timeline.colors;
    switch (EventCode(event.code)) {
    case EventCode::playScene:
        playScene(timeline, event, now, pairing, picture);
        break;
    case EventCode::blurScene:
        startBlurCapture(picture);
        pairing.pending = &event;
        pairing.blurPending = true;
        break;
    case EventCode::interlaceScene:
        pairing.pending = &event;
        pairing.interlacePending = true;
        break;
    case EventCode::circleflash:
        drawCircleFlash(event.value1 + progress(event, now.t) * (event.value2 - event.value1));
        break;
    case EventCode::backgroundSun:
        drawBackgroundSun(colors[size_t(event.param1)], colors[size_t(event.param2)], event.value1);
        break;
    case EventCode::colorScreen: {
        const Vec3& color = colors[size_t(event.param1)];
        drawColorScreen(color.x, color.y, color.z, event.value1);
        break;
    }
    case EventCode::drawFullscreenPicture:
        drawFullscreenPicture(timeline.images[size_t(event.param1)].texture);
        break;
    case EventCode::drawPicture:
        drawPicture(timeline.images[size_t(event.param1)]);
        break;
    case EventCode::drawCircleSpektakel: {
        const Vec3& color = colors[size_t(event.param2)];
        drawCirclePool(now.ms, event.param1, color.x, color.y, color.z, event.value1);
        break;
    }
    case EventCode::drawLineSpektakel: {
        const Vec3& color = colors[size_t(event.param2)];
        drawLinePool(now.ms, event.param1, color.x, color.y, color.z, event.value1);
        break;
    }
    default:
        break;
    }
}

// Every slot is visited in every frame, in file order: the order decides
// which blur or interlace pairs with which world, and which colour a fade
// reads. `act` runs for each event whose window holds the time and whose
// indices are in range; a one-shot event is done after its first frame.
template <typename Act>
void visitActiveEvents(Timeline& timeline, Moment now, Act act) {
    for (TimelineEvent& event : timeline.events) {
        if (event.done) continue;
        if (now.t < event.start || now.t >= event.end) continue;
        const Keyword* keyword = keywordOf(EventCode(event.code));
        if (!keyword) continue;  // an empty slot
        if (indicesInRange(timeline, event, *keyword)) act(event);
        if (keyword->oneShot) event.done = true;
    }
}

Moment momentOf(int32_t timeMs) { return {timeMs, float(timeMs * 0.001)}; }

}  // namespace

void playTimeline(Timeline& timeline, const FrameContext& frame) {
    const Moment now = momentOf(frame.timeMs);
    glClearColor(timeline.background.x, timeline.background.y, timeline.background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();

    Pairing pairing;
    visitActiveEvents(timeline, now, [&](TimelineEvent& event) {
        if (!changeState(timeline, event, now)) draw(timeline, event, now, pairing, frame.picture);
    });
}

void advanceTimeline(Timeline& timeline, int32_t timeMs) {
    const Moment now = momentOf(timeMs);
    visitActiveEvents(timeline, now, [&](TimelineEvent& event) {
        if (changeState(timeline, event, now)) return;
        if (EventCode(event.code) == EventCode::playScene) timeline.worlds[size_t(event.scene)].advance(now.ms);
        if (EventCode(event.code) == EventCode::backgroundSun) turnBackgroundSun();
    });
}

void rewindTimeline(Timeline& timeline) {
    timeline.background = initialBackground;
    for (TimelineEvent& event : timeline.events) event.done = false;
    timeline.colors = timeline.declaredColors;
    for (World& world : timeline.worlds) world.rewind();
}

void playTimeline(Timeline& timeline, int32_t timeMs) {
    playTimeline(timeline, FrameContext{timeMs, clockPaused(), currentPicture()});
}

void playTimeline(Timeline& timeline) { playTimeline(timeline, clockTime()); }
