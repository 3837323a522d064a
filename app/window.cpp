// Window, OpenGL context, initial state, projection and the window procedure.
#include "app/window.h"

#include "app/keys.h"
#include "app/view_toggles.h"
#include "media/display_options.h"
#include "media/picture_area.h"
#include "platform/message_box.h"
#include "text/font.h"

#include "platform/gl.h"

#include <cstdio>

// Null until openWindow stores a window here, and again after closeWindow.
platform::Window* windowHandle = nullptr;

namespace {

// For failures once windowHandle has been assigned: what was opened is closed before the box
// appears, and the false can be returned straight on by openWindow.
bool failOpen(const char* text) {
    closeWindow();
    platform::showMessageBox(text, "ERROR", platform::MB_OK, platform::MB_ICONEXCLAMATION);
    return false;
}

// The box of each step after the display mode, which the viewer has already been asked about.
const char* openFailureText(platform::OpenFailure failure) {
    using platform::OpenFailure;
    // openWindow deals with none, windowSystem and displayMode before asking for a text; they are
    // listed for completeness and share the final return.
    switch (failure) {
    case OpenFailure::pixelFormat: return "Can't Find A Suitable PixelFormat.";
    case OpenFailure::window: return "Window Creation Error.";
    case OpenFailure::drawingSurface: return "Can't Create A GL Device Context.";
    case OpenFailure::pixelFormatBinding: return "Can't Set The PixelFormat.";
    case OpenFailure::context: return "Can't Create A GL Rendering Context.";
    case OpenFailure::contextActivation: return "Can't Activate The GL Rendering Context.";
    case OpenFailure::none:
    case OpenFailure::windowSystem:
    case OpenFailure::displayMode: break;
    }
    return "Window Creation Error.";
}

// The display has no fullscreen mode of the described size: true when the
// window is to open windowed instead.
bool windowedInstead(const platform::WindowDescription& description, ModeRefused whenRefused) {
    // The command line asked for this mode explicitly, so the reason goes to standard error and no
    // box interrupts.
    if (whenRefused == ModeRefused::fail) {
        std::fprintf(stderr, "helix7: fullscreen not available: the display has no %d x %d mode with %d-bit colour\n",
                     description.width, description.height, description.pixelFormat.colourBits);
        return false;
    }
    int answer = platform::showMessageBox("fullscreen not available, use windowed mode?", "vorlund", platform::MB_YESNO,
                                          platform::MB_ICONEXCLAMATION);
    // Any answer but yes declines, and the viewer gets a closing notice before the false.
    if (answer == platform::IDYES) return true;
    platform::showMessageBox("closing", "ERROR", platform::MB_OK, platform::MB_ICONSTOP);
    return false;
}

}  // namespace

void reportError(const char* text) { platform::showMessageBox(text, "vorlunk", platform::MB_OK, 0); }

// Cleared by reloadPresentationUnseen for the length of a reload, so that presentFrame leaves the
// last picture on the window.
bool loadingFramesShown = true;

void presentFrame() {
    // Returns before touching the back buffer, so neither the bars nor a swap disturb the frame on
    // show.
    if (!loadingFramesShown) return;
    clearBars();
    platform::present(windowHandle);
}

// Copies the current displayOptions, so later changes to them do not reach a description already
// made. The window procedure is filled in by openWindow.
platform::WindowDescription describeWindow(const char* title, platform::Coverage coverage) {
    platform::WindowDescription description;
    description.title = title;
    description.width = displayOptions.width;
    description.height = displayOptions.height;
    description.coverage = coverage;
    description.pixelFormat.colourBits = displayOptions.colourBits;
    description.renderer = displayOptions.openGlEs2 ? platform::Renderer::es2 : platform::Renderer::system;
    return description;
}

bool openWindow(platform::WindowDescription description, ModeRefused whenRefused) {
    description.procedure = windowProcedure;
    // Recorded from the request and corrected below if the window opens windowed instead.
    displayOptions.fullscreen = description.coverage == platform::Coverage::fullscreen;
    platform::OpenedWindow opened = platform::open(description);
    if (opened.failure == platform::OpenFailure::displayMode) {
        // Nothing has been stored in windowHandle yet, so this return has no window to close,
        // unlike the failures handled by failOpen.
        if (!windowedInstead(description, whenRefused)) return false;
        displayOptions.fullscreen = false;
        description.coverage = platform::Coverage::window;
        // The second attempt differs only in its coverage; its result replaces the first and goes
        // through the same checks below.
        opened = platform::open(description);
    }
    // Stored before the remaining checks because failOpen closes the window through windowHandle.
    windowHandle = opened.window;
    if (opened.failure == platform::OpenFailure::windowSystem) {
        reportError("Failed To Register The Window Class.");
        return false;
    }
    if (opened.failure != platform::OpenFailure::none) return failOpen(openFailureText(opened.failure));
    // The renderer has to be in place before initGLState and resizeViewport make their OpenGL
    // calls.
    if (!platform::useRenderer(description.renderer))
        return failOpen("Can't Start The OpenGL ES 2.0 Renderer.");
    if (!initGLState()) return failOpen("Initialization Failed.");
    int drawableWidth = 0, drawableHeight = 0;
    // The picture is fitted to the size the window really got, which need not be the described
    // one: --desktop fills the display while displayOptions still holds 640 x 480.
    platform::drawableSize(windowHandle, drawableWidth, drawableHeight);
    resizeViewport(drawableWidth, drawableHeight);
    return true;
}

void closeWindow() {
    const platform::CloseFailures failures = platform::close(windowHandle);
    // Cleared before any box is shown, so code that runs while a box waits finds null and not a
    // closed window. Each failure has its own box, so several can follow one another.
    windowHandle = nullptr;
    if (failures.contextRelease) reportError("Release Of DC And RC Failed.");
    if (failures.contextDeletion) reportError("Release Rendering Context Failed.");
    if (failures.surfaceRelease) reportError("Release Device Context Failed.");
    if (failures.windowDestruction) reportError("Could Not Release hWnd.");
}

void resizeViewport(int width, int height) {
    // A minimised window can report a height of 0; the picture is then fitted to a height of 1.
    if (height == 0) height = 1;
    setCurrentPicture(fitPicture(width, height));
    const PictureArea& picture = currentPicture();
    glViewport(picture.x, picture.y, picture.width, picture.height);
    glScissor(picture.x, picture.y, picture.width, picture.height);
    // glClear ignores the viewport and obeys the scissor box, so this is what keeps a frame's
    // clear inside the picture and off the bars.
    glEnable(GL_SCISSOR_TEST);
    // The composition's own aspect, not the rectangle's, which rounding to
    // whole pixels can bend by a fraction of a pixel.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 35 is the vertical field of view in degrees; what lies nearer than 0.01 or farther than 30
    // units is clipped.
    gluPerspective(35.0, double(composedWidth) / double(composedHeight), 0.01, 30.0);
    // Leaves the modelview matrix selected, so that drawing code does not change the projection by
    // accident.
    glMatrixMode(GL_MODELVIEW);
}

// Paints the drawable black around the picture and leaves the picture's pixels alone. The clear
// colour and the scissor box are put back at the end, because both carry over into later drawing.
void clearBars() {
    const PictureArea& picture = currentPicture();
    if (picture.width == picture.drawableWidth && picture.height == picture.drawableHeight) return;
    GLfloat clearColour[4];
    // The clear colour is part of the state one frame hands to the next, so it is read back here
    // and restored below.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Left, right, below and above the picture: (x, y, width, height).
    const GLint pictureRight = picture.x + picture.width, pictureTop = picture.y + picture.height;
    // A 1440 x 1080 picture at x = 240 in a 1920 x 1080 drawable gives a left bar 240 wide and a
    // right bar from 1680, also 240 wide; the bars below and above have height 0.
    const GLint bars[4][4] = {{0, 0, picture.x, picture.drawableHeight},
                              {pictureRight, 0, picture.drawableWidth - pictureRight, picture.drawableHeight},
                              {0, 0, picture.drawableWidth, picture.y},
                              {0, pictureTop, picture.drawableWidth, picture.drawableHeight - pictureTop}};
    for (const GLint* bar : bars) {
        // Skips the sides where the picture touches the edge. glScissor rejects negative sizes
        // with an error and would keep the previous box, so the clear would hit the wrong area.
        if (bar[2] <= 0 || bar[3] <= 0) continue;
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glScissor(picture.x, picture.y, picture.width, picture.height);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

// Sets the OpenGL state that lasts beyond a single frame; openWindow runs it once the renderer is
// chosen and before the first resizeViewport.
bool initGLState() {
    buildFont();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.1f, 0.2f, 0.3f, 0.0f);
    // OpenGL clamps this to 1, so a depth clear writes the farthest value.
    glClearDepth(100.0);
    glEnable(GL_DEPTH_TEST);
    // At equal depth the later drawing wins, so a surface can be drawn again over itself.
    glDepthFunc(GL_LEQUAL);
    const GLfloat fogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
    // Only the parameters are set, fog itself is not enabled here. Once enabled, it thickens
    // linearly from almost nothing at the eye to full black at distance 0.5.
    glFogf(GL_FOG_START, 1e-8f);
    glFogf(GL_FOG_END, 0.5f);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // Chooses sphere mapping for both texture coordinates; it takes effect only where coordinate
    // generation is enabled.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    return true;
}

// Returns true for a message it has dealt with and false for the rest. It draws nothing itself: it
// updates keys, windowActive and the picture area, which the frame loop reads after the waiting
// messages are done.
bool windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    using namespace platform;
    switch (message) {
    // The high word is non-zero while the window is minimised, so merely losing the focus does not
    // stop the drawing.
    case WM_ACTIVATE: windowActive = highWord(wParam) == 0; return true;
    // The screen saver and the monitor's power saving stay off while the show runs.
    case WM_SYSCOMMAND: return wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER;
    // The quit message ends runFrameLoop, and play then closes the window, so it is not destroyed
    // from inside its own procedure.
    case WM_CLOSE: postQuit(); return true;
    // The mask keeps the index within the 256 entries. Auto-repeat just sets true again;
    // PressLatch in the frame loop makes a held key act once.
    case WM_KEYDOWN: keys[wParam & 0xFF] = true; return true;
    case WM_KEYUP: keys[wParam & 0xFF] = false; return true;
    // Width is in the low word and height in the high one: 0x02D00500 is 1280 x 720.
    case WM_SIZE: resizeViewport(lowWord(uintptr_t(lParam)), highWord(uintptr_t(lParam))); return true;
    default: return false;
    }
}
