// Window, OpenGL context, initial state, projection and the window procedure.
#include "app/window.h"

#include "app/view_toggles.h"
#include "shared/display_options.h"
#include "shared/keys.h"
#include "shared/picture_area.h"
#include "platform/message_box.h"
#include "text/font.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

platform::Window* windowHandle = nullptr;
platform::DeviceContext* deviceContext = nullptr;
platform::GLContext* glContext = nullptr;

namespace {

bool cursorHidden = false;

bool failOpen(const char* text) {
    closeWindow();
    platform::showMessageBox(text, "ERROR", MB_OK, MB_ICONEXCLAMATION);
    return false;
}

}  // namespace

void reportError(const char* text) { platform::showMessageBox(text, "vorlunk", MB_OK, 0); }

bool loadingFramesShown = true;

void presentFrame() {
    if (!loadingFramesShown) return;
    clearBars();
    platform::swapBuffers(deviceContext);
}

bool openWindow(const char* title, int width, int height, int bits, WindowMode mode, ModeRefused whenRefused) {
    displayOptions.fullscreen = mode == WindowMode::fullscreen;
    if (!platform::registerWindowClass(windowProcedure)) {
        reportError("Failed To Register The Window Class.");
        return false;
    }
    if (displayOptions.fullscreen && !platform::changeDisplayMode(width, height, bits)) {
        if (whenRefused == ModeRefused::fail) {
            std::fprintf(stderr, "helix7: fullscreen not available: the display has no %d x %d mode with %d-bit colour\n",
                         width, height, bits);
            return false;
        }
        int answer = platform::showMessageBox("fullscreen not available, use windowed mode?", "vorlund", MB_YESNO,
                                              MB_ICONEXCLAMATION);
        if (answer != IDYES) {
            platform::showMessageBox("closing", "ERROR", MB_OK, MB_ICONSTOP);
            return false;
        }
        displayOptions.fullscreen = false;
        mode = WindowMode::window;
    }
    if (mode != WindowMode::window) {
        platform::showCursor(false);
        cursorHidden = true;
    }

    // The pixel format is bound to the window when it is created.
    platform::PixelFormatDescriptor pixelFormat;
    pixelFormat.colourBits = bits;
    int format = platform::choosePixelFormat(pixelFormat);
    if (!format) return failOpen("Can't Find A Suitable PixelFormat.");
    windowHandle = mode == WindowMode::desktop ? platform::createDesktopWindow(title)
                                               : platform::createWindow(title, width, height, displayOptions.fullscreen);
    if (!windowHandle) return failOpen("Window Creation Error.");
    deviceContext = platform::getDeviceContext(windowHandle);
    if (!deviceContext) return failOpen("Can't Create A GL Device Context.");
    if (!platform::setPixelFormat(deviceContext, format, pixelFormat)) return failOpen("Can't Set The PixelFormat.");
    glContext = platform::createContext(deviceContext);
    if (!glContext) return failOpen("Can't Create A GL Rendering Context.");
    if (!platform::makeCurrent(deviceContext, glContext)) return failOpen("Can't Activate The GL Rendering Context.");
    platform::showWindow(windowHandle);
    if (!initGLState()) return failOpen("Initialization Failed.");
    // The drawable's pixels, which a HiDPI display or the desktop's size can
    // make other than the size asked for.
    int drawableWidth = 0, drawableHeight = 0;
    platform::clientSize(windowHandle, drawableWidth, drawableHeight);
    resizeViewport(drawableWidth, drawableHeight);
    return true;
}

void closeWindow() {
    if (displayOptions.fullscreen) platform::restoreDisplayMode();
    if (cursorHidden) {
        platform::showCursor(true);
        cursorHidden = false;
    }
    if (glContext) {
        if (!platform::makeCurrent(nullptr, nullptr)) reportError("Release Of DC And RC Failed.");
        if (!platform::deleteContext(glContext)) reportError("Release Rendering Context Failed.");
        glContext = nullptr;
    }
    // A handle is forgotten whether or not releasing it worked: a second call
    // must not release it again.
    if (deviceContext) {
        if (!platform::releaseDeviceContext(windowHandle, deviceContext)) reportError("Release Device Context Failed.");
        deviceContext = nullptr;
    }
    if (windowHandle) {
        if (!platform::destroyWindow(windowHandle)) reportError("Could Not Release hWnd.");
        windowHandle = nullptr;
    }
}

void resizeViewport(int width, int height) {
    if (height == 0) height = 1;
    pictureArea = fitPicture(width, height);
    const PictureArea& picture = pictureArea;
    glViewport(picture.x, picture.y, picture.width, picture.height);
    glScissor(picture.x, picture.y, picture.width, picture.height);
    glEnable(GL_SCISSOR_TEST);
    // The composition's own aspect, not the rectangle's, which rounding to
    // whole pixels can bend by a fraction of a pixel.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(35.0, double(composedWidth) / double(composedHeight), 0.01, 30.0);
    glMatrixMode(GL_MODELVIEW);
}

void clearBars() {
    const PictureArea& picture = pictureArea;
    if (picture.width == picture.drawableWidth && picture.height == picture.drawableHeight) return;
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Left, right, below and above the picture: (x, y, width, height).
    const GLint pictureRight = picture.x + picture.width, pictureTop = picture.y + picture.height;
    const GLint bars[4][4] = {{0, 0, picture.x, picture.drawableHeight},
                              {pictureRight, 0, picture.drawableWidth - pictureRight, picture.drawableHeight},
                              {0, 0, picture.drawableWidth, picture.y},
                              {0, pictureTop, picture.drawableWidth, picture.drawableHeight - pictureTop}};
    for (const GLint* bar : bars) {
        if (bar[2] <= 0 || bar[3] <= 0) continue;
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glScissor(picture.x, picture.y, picture.width, picture.height);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

bool initGLState() {
    buildFont();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.1f, 0.2f, 0.3f, 0.0f);
    glClearDepth(100.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const GLfloat fogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_START, 1e-8f);
    glFogf(GL_FOG_END, 0.5f);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    return true;
}

intptr_t windowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_ACTIVATE:
        windowActive = highWord(wParam) == 0;
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
        break;
    case WM_CLOSE:
        platform::postQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        keys[wParam & 0xFF] = true;
        return 0;
    case WM_KEYUP:
        keys[wParam & 0xFF] = false;
        return 0;
    case WM_SIZE:
        resizeViewport(lowWord(uintptr_t(lParam)), highWord(uintptr_t(lParam)));
        return 0;
    default:
        break;
    }
    return platform::defaultWindowProcedure(window, message, wParam, lParam);
}
