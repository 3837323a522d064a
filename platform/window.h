// The presentation's one window with its drawing context, and the message
// pump: a window is opened from one description, its messages are pumped to
// the procedure the description names, each finished frame is presented, and
// the window is closed. Backends: platform/sdl/window.cpp, platform/win32/window.cpp
// (platform/README.md says what each does).
#pragma once
#include "platform/messages.h"
#include "platform/renderer.h"

namespace platform {

// The backend's own: the native window, its drawing surface and context, and
// what opening changed on the display.
struct Window;

// How the window covers the display: a window of its own size, fullscreen in
// a display mode of that size, or over the whole display at the display's
// own resolution without switching its mode (width and height not used).
enum class Coverage { window, fullscreen, desktop };


struct PixelFormat {
    int colourBits = 32;
    int depthBits = 16;
    bool doubleBuffer = true;
    // An OpenGL ES 2.0 context instead of the system's OpenGL, for the es2
    // renderer (platform/gl.h). The Win32 backend has none.
    bool openGlEs2 = false;
};

struct WindowDescription {
    const char* title = "";
    int width = 640;
    int height = 480;
    Coverage coverage = Coverage::window;
    PixelFormat pixelFormat;
    Renderer renderer = Renderer::system;  // the context it needs
    // Every message for the window goes here, as do those for no window
    // (a request to end the run).
    WindowProcedure procedure = nullptr;
};

// The step of opening that failed, in the order the steps are taken.
enum class OpenFailure {
    none,
    windowSystem,        // the window system cannot start (or has no display)
    displayMode,         // no fullscreen mode of the size and colour depth
    pixelFormat,         // no pixel format like the one described
    window,              // the window cannot be created
    drawingSurface,      // the window has no surface to draw on
    pixelFormatBinding,  // the format cannot be bound to the window's surface
    context,             // no drawing context of the renderer described
    contextActivation,   // the context cannot be made current
};

struct OpenedWindow {
    // On success the window, shown, with its context current. On failure
    // what was built before the failing step, for close to release
    // (null when nothing was: the window system or the display mode failed).
    Window* window = nullptr;
    OpenFailure failure = OpenFailure::none;
};

OpenedWindow open(const WindowDescription& description);

// The release steps of closeWindow that failed, each only when it was tried.
struct CloseFailures {
    bool contextRelease = false;     // the context could not be made not current
    bool contextDeletion = false;
    bool surfaceRelease = false;
    bool windowDestruction = false;
};

// Restores the display mode and the cursor, releases the context, the surface
// and the window, and frees `window`; does nothing for null.
CloseFailures close(Window* window);

// Shows the frame drawn since the last call.
void present(Window* window);

// The window's drawable size in pixels, which a HiDPI display or the
// desktop's size can make other than the size described.
void drawableSize(Window* window, int& width, int& height);

// Takes the next waiting message into `message` and hands it to the
// procedure of the open window; WM_QUIT (postQuit) is only taken, it ends
// the caller's loop. False when no message was waiting. A signal to end the
// run (platform/end_signals.h) arrives as one WM_CLOSE, as does the window
// system's own request to quit.
bool pumpMessage(Message& message);
void postQuit();

}  // namespace platform
