// The frame loop: the presentation's only loop. One pass, file by file:
//
//   platform/window.cpp   pumpMessage: every waiting window message goes to
//                         windowProcedure (app/window.cpp) before drawing
//   app/frame_loop.cpp    drawFrame(frame): the pass's FrameContext
//     script/player.cpp     playTimeline(timeline, frame): each active event
//       world/renderer.cpp    World::render(timeMs): tracks (world/track.cpp),
//                             bodies (world/body_draw.cpp), shapes
//                             (world/shape_reveal.cpp)
//       effects/*.cpp         blur, interlace, flash, sun, colour screen,
//                             pictures, spectacles
//   media/clock.cpp       tickClock(): the presentation time becomes the
//                         music's position (or stays frozen while paused)
//   text/console.cpp      Console::draw(paused) when the console is shown
//   platform/window.cpp   present; then the keys S, P, Space, B and F
//
// Drawing comes before the clock step, so each frame shows the time read in
// the pass before it and never waits for the sound device: the first frame is
// drawn at 0, and the loop runs as fast as the driver swaps.
#include "app/frame_loop.h"

#include "app/keys.h"
#include "app/press_latch.h"
#include "app/view_toggles.h"
#include "app/window.h"
#include "effects/blur.h"
#include "media/music.h"
#include "media/presentation_files.h"
#include "media/screenshot.h"
#include "script/player.h"
#include "script/timeline.h"
#include "text/console.h"

#include "platform/frame_test_hooks.h"
#include "platform/gl.h"

namespace {

// The viewer's toggles, switched only by their keys in the loop below.
bool consoleVisible = false;  // the message console is drawn over every frame
bool blurPreview = false;     // every frame is rendered small and shown through the blur pass

}  // namespace

void drawFrame(const FrameContext& frame) {
    clearBars();
    if (blurPreview) startBlurCapture(frame.picture);
    glClearColor(0.6f, 0.6f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    playTimeline(timeline, frame);
    if (blurPreview) {
        blurPass(renderTargetTexture, 4, frame.picture);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

void drawFrame(int32_t timeMs) { drawFrame(FrameContext{timeMs, clockPaused(), currentPicture()}); }

void drawFrame() { drawFrame(clockTime()); }

void runFrameLoop() {
    PressLatch screenshotKey, pauseKey, consoleKey, blurKey;
    bool endRequested = false;
    FrameContext frame{clockTime(), clockPaused(), currentPicture()};
    for (;;) {
        platform::Message message;
        if (platform::pumpMessage(message)) {
            if (message.message == platform::WM_QUIT) break;
            continue;
        }
        frame.picture = currentPicture();  // a message may have resized the window
        if (windowActive) {
            drawFrame(frame);
            platform::noteFrameDrawn(frame.timeMs);
        }
        if (keys[platform::VK_ESCAPE]) break;
        frame.timeMs = platform::heldFrameTime(tickClock());
        if (frame.timeMs > timeline.show.endMs) endRequested = true;
        if (consoleVisible) console.draw(frame.paused);
        platform::present(windowHandle);
        if (screenshotKey.pressed(keys[int('S')])) saveScreenshot();
        if (pauseKey.pressed(keys[int('P')])) {
            togglePause();
            frame.paused = clockPaused();
        }
        if (consoleKey.pressed(keys[platform::VK_SPACE])) consoleVisible = !consoleVisible;
        if (blurKey.pressed(keys[int('B')])) blurPreview = !blurPreview;
        if (keys[int('F')]) seekForward();
        if (endRequested) break;
    }
}
