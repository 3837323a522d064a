// The window, its OpenGL context and the message pump, over SDL2; on Windows
// with the Win32 calls each step is named after (platform/win32/window.cpp).
//
// The calls follow the steps of a Win32 OpenGL start-up (register a class,
// switch the display mode, choose a pixel format, create the window, get its
// device context, set the pixel format, create and activate a context) so that
// the engine can report each step's failure as it always has. Each step does
// the SDL work that corresponds to it. Under X11 a window's pixel format is
// fixed when the window is created, so it is chosen before createWindow and
// setPixelFormat only confirms it.
#pragma once
#include "platform/messages.h"

namespace platform {

struct DeviceContext;
struct GLContext;

struct PixelFormatDescriptor {
    int colourBits = 32;
    int depthBits = 16;
    bool doubleBuffer = true;
    // An OpenGL ES 2.0 context instead of the system's OpenGL, for the es2
    // renderer (platform/gl.h). The Win32 backend has none.
    bool openGlEs2 = false;
};

// Starts SDL's video subsystem and remembers the procedure that dispatched
// messages go to. False when SDL cannot start, or could only start a video
// driver without a display (offscreen, dummy) that was not asked for by name
// in SDL_VIDEODRIVER (said on standard error).
bool registerWindowClass(WindowProcedure procedure);

// Switches the display to width x height with at least `bits` of colour; false
// when the display has no such mode. restoreDisplayMode undoes it.
bool changeDisplayMode(int width, int height, int bits);
void restoreDisplayMode();
void showCursor(bool visible);

// A window of width x height at the top-left corner; `popup` makes it a
// borderless fullscreen window in the mode set by changeDisplayMode. On a
// HiDPI display the drawable can have more pixels than width x height
// (clientSize tells).
Window* createWindow(const char* title, int width, int height, bool popup);
// A borderless window over the whole display at the display's own
// resolution, leaving its mode as it is.
Window* createDesktopWindow(const char* title);
bool destroyWindow(Window* window);
void showWindow(Window* window);

DeviceContext* getDeviceContext(Window* window);
bool releaseDeviceContext(Window* window, DeviceContext* deviceContext);
// Asks for the descriptor's format for the windows created from now on;
// 0 when it cannot be asked for, else the format's number.
int choosePixelFormat(const PixelFormatDescriptor& descriptor);
bool setPixelFormat(DeviceContext* deviceContext, int format, const PixelFormatDescriptor& descriptor);

GLContext* createContext(DeviceContext* deviceContext);
bool makeCurrent(DeviceContext* deviceContext, GLContext* context);
bool deleteContext(GLContext* context);
void swapBuffers(DeviceContext* deviceContext);

// The message queue. peekMessage removes and returns the next waiting message.
// A signal to end the run (platform/end_signals.h) arrives as one WM_CLOSE,
// as does SDL's own request to quit.
bool peekMessage(Message& message);
intptr_t dispatchMessage(const Message& message);
void postQuitMessage(int exitCode);
intptr_t defaultWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The window's drawable size in pixels.
void clientSize(Window* window, int& width, int& height);

}  // namespace platform
