#include "app/frame_loop.h"

#include "app/display_options.h"
#include "app/keys.h"
#include "app/window.h"
#include "effects/blur.h"
#include "media/music.h"
#include "media/screenshot.h"
#include "text/console.h"

#include <GL/gl.h>

DisplayOptions displayOptions;
bool keys[256];
bool windowActive = true;
bool consoleVisible = false;
bool blurPreview = false;

namespace {

// A key that acts once per press: the action runs when the key goes down and
// not again until it has been seen up.
struct PressLatch {
    bool latched = false;

    bool pressed(bool down) {
        if (!down) {
            latched = false;
            return false;
        }
        if (latched) return false;
        latched = true;
        return true;
    }
};

}  // namespace

void drawFrame() {
    if (blurPreview) glViewport(0, 0, renderTargetSize(), renderTargetSize());
    glClearColor(0.6f, 0.6f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (blurPreview) {
        blurPass(1, 4);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

void runFrameLoop() {
    PressLatch screenshotKey, pauseKey, consoleKey, blurKey;
    bool endRequested = false;
    for (;;) {
        Message message;
        if (platform::peekMessage(message)) {
            if (message.message == WM_QUIT) break;
            platform::dispatchMessage(message);
            continue;
        }
        if (windowActive) drawFrame();
        if (keys[VK_ESCAPE]) break;
        if (tickClock() > presentationEndMs) endRequested = true;
        if (consoleVisible) console.draw();
        platform::swapBuffers(deviceContext);
        if (screenshotKey.pressed(keys['S'])) saveScreenshot();
        if (pauseKey.pressed(keys['P'])) togglePause();
        if (consoleKey.pressed(keys[VK_SPACE])) consoleVisible = !consoleVisible;
        if (blurKey.pressed(keys['B'])) blurPreview = !blurPreview;
        if (keys['F']) seekForward();
        if (endRequested) break;
    }
}
