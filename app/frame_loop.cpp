// The frame loop: the presentation's only loop. One pass, file by file:
//
//   platform/window.cpp   pumpMessage: every waiting window message goes to
//                         windowProcedure (app/window.cpp) before drawing
//   app/frame_loop.cpp    drawFrame(presentationTime)
//     script/player.cpp     playTimeline(timeline, timeMs): each active event
//       world/renderer.cpp    World::render(timeMs): tracks (world/track.cpp),
//                             bodies (world/body_draw.cpp), shapes
//                             (world/shape_reveal.cpp)
//       effects/*.cpp         blur, interlace, flash, sun, colour screen,
//                             pictures, spectacles
//   media/clock.cpp       tickClock(): presentationTime becomes the music's
//                         position (or stays frozen while paused)
//   text/console.cpp      Console::draw() when the console is shown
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

#include "platform/gl.h"

void drawFrame(int32_t timeMs) {
    clearBars();
    if (blurPreview) startBlurCapture();
    glClearColor(0.6f, 0.6f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    playTimeline(timeline, timeMs);
    if (blurPreview) {
        blurPass(renderTargetTexture, 4);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

void drawFrame() { drawFrame(presentationTime); }

void runFrameLoop() {
    PressLatch screenshotKey, pauseKey, consoleKey, blurKey;
    bool endRequested = false;
    for (;;) {
        platform::Message message;
        if (platform::pumpMessage(message)) {
            if (message.message == platform::WM_QUIT) break;
            continue;
        }
        if (windowActive) drawFrame();
        if (keys[platform::VK_ESCAPE]) break;
        if (tickClock() > timeline.show.endMs) endRequested = true;
        if (consoleVisible) console.draw(paused);
        platform::present(windowHandle);
        if (screenshotKey.pressed(keys['S'])) saveScreenshot();
        if (pauseKey.pressed(keys['P'])) togglePause();
        if (consoleKey.pressed(keys[platform::VK_SPACE])) consoleVisible = !consoleVisible;
        if (blurKey.pressed(keys['B'])) blurPreview = !blurPreview;
        if (keys['F']) seekForward();
        if (endRequested) break;
    }
}
