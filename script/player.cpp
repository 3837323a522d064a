#include "script/player.h"

#include "effects/background_sun.h"
#include "effects/blur.h"
#include "effects/circle_flash.h"
#include "effects/color_screen.h"
#include "effects/interlace.h"
#include "effects/pictures.h"
#include "effects/line_and_circle_pools.h"
#include "media/music.h"
#include "script/script_line.h"
#include "world/world.h"

#include <GL/gl.h>

namespace {

// Texture number of the render target the blur captures into.
constexpr int32_t renderTargetTexture = 1;

// A blur or interlace event waiting for the next world drawn in this call.
// Both share `pending`, so the later of the two supplies the parameters.
struct Pairing {
    const TimelineEvent* pending = nullptr;
    bool blurPending = false;
    bool interlacePending = false;
};

float progress(const TimelineEvent& event, float t) { return (t - event.start) / (event.end - event.start); }

bool isOneShot(int32_t code) { return code == 200 || code == 210 || code == 220 || code == 230 || code == 500 || code == 560; }

// The loader only keeps events whose indices address their arrays; this keeps
// the player inside them for any timeline.
bool indicesInRange(const Timeline& timeline, const TimelineEvent& event) {
    switch (event.code) {
    case 100:
    case 200:
    case 220:
        return inRange(event.scene, timeline.sceneCount);
    case 330:
        return inRange(event.param1, timeline.colorCount) && inRange(event.param2, timeline.colorCount);
    case 340:
        return inRange(event.param1, timeline.colorCount) && inRange(event.param2, timeline.colorCount) &&
               inRange(event.param3, timeline.colorCount);
    case 350:
        return inRange(event.param1, timeline.colorCount);
    case 400:
    case 410:
        return inRange(event.param1, timeline.imageCount);
    case 550:
    case 570:
        return inRange(event.param2, timeline.colorCount);
    default:
        return true;
    }
}

void playScene(const TimelineEvent& event, float t, Pairing& pairing) {
    float alpha = 0.0f;
    if (pairing.interlacePending) {
        const TimelineEvent& pending = *pairing.pending;
        alpha = pending.value1 + progress(pending, t) * (pending.value2 - pending.value1);
    }
    worlds[event.scene].render();
    if (pairing.blurPending) {
        blurPass(renderTargetTexture, pairing.pending->param1);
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
void interpolateColor(const TimelineEvent& event, float p) {
    Vec3& d = scriptColors[event.param1];
    const Vec3& a = scriptColors[event.param2];
    const Vec3& b = scriptColors[event.param3];
    d.x = a.x > b.x ? p * (a.x - b.x) : p * a.x + b.x;
    d.y = a.y > b.y ? p * (a.y - b.y) : p * (a.y + b.y);
    d.z = a.z > b.z ? p * (a.z - b.z) : p * (a.z + b.z);
}

void act(Timeline& timeline, TimelineEvent& event, float t, Pairing& pairing) {
    switch (event.code) {
    case 100:
        playScene(event, t, pairing);
        break;
    case 200:
        worlds[event.scene].selectCamera(event.param1);
        break;
    case 220:
        worlds[event.scene].resetAnimation();
        break;
    case 230:
        timeline.background = {event.value1, event.value2, event.value3};
        break;
    case 300:
        startBlurCapture();
        pairing.pending = &event;
        pairing.blurPending = true;
        break;
    case 310:
        pairing.pending = &event;
        pairing.interlacePending = true;
        break;
    case 320:
        drawCircleFlash(event.value1 + progress(event, t) * (event.value2 - event.value1));
        break;
    case 330:
        drawBackgroundSun(scriptColors[event.param1], scriptColors[event.param2], event.value1);
        break;
    case 340:
        interpolateColor(event, progress(event, t));
        break;
    case 350: {
        const Vec3& color = scriptColors[event.param1];
        drawColorScreen(color.x, color.y, color.z, event.value1);
        break;
    }
    case 400:
        drawFullscreenPicture(images[event.param1].texture);
        break;
    case 410:
        drawPicture(images[event.param1]);
        break;
    case 500:
        seedCirclePool(event.value1, event.value2, event.value3);
        break;
    case 550: {
        const Vec3& color = scriptColors[event.param2];
        drawCirclePool(event.param1, color.x, color.y, color.z, event.value1);
        break;
    }
    case 560:
        seedLinePool(event.value1, event.value2, event.value3);
        break;
    case 570: {
        const Vec3& color = scriptColors[event.param2];
        drawLinePool(event.param1, color.x, color.y, color.z, event.value1);
        break;
    }
    default:  // "cameraLens" and empty slots do nothing
        break;
    }
}

}  // namespace

void playTimeline(Timeline& timeline) {
    const float t = float(presentationTime * 0.001);

    glClearColor(timeline.background.x, timeline.background.y, timeline.background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();

    // Every slot is visited in every frame, in file order: the order decides
    // which blur or interlace pairs with which world.
    Pairing pairing;
    for (int32_t i = 0; i < timeline.eventCount; ++i) {
        TimelineEvent& event = timeline.events[i];
        if (event.done) continue;
        if (t < event.start || t >= event.end) continue;
        if (indicesInRange(timeline, event)) act(timeline, event, t, pairing);
        if (isOneShot(event.code)) event.done = true;
    }
}
