// The presentation's one window and its OpenGL context.
#pragma once
#include "platform/window.h"
#include "shared/present_frame.h"
#include "shared/report_error.h"

#include <cstdint>

extern platform::Window* windowHandle;
extern platform::DeviceContext* deviceContext;
extern platform::GLContext* glContext;
// While false, presentFrame draws nothing to the screen: the window keeps the
// frame it shows (a reload behind the picture). True by default.
extern bool loadingFramesShown;

// How the window covers the display: a window of its own size, fullscreen in
// a display mode of that size, or over the whole display at the display's
// resolution without switching its mode (width and height are not used).
enum class WindowMode { window, fullscreen, desktop };

// What openWindow does when the display refuses the fullscreen mode: ask the
// viewer whether to run in a window, or fail with a line on standard error.
enum class ModeRefused { askForWindow, fail };

// Opens the window with an active context, the initial GL state and the
// projection; false after its message box (and after undoing what it did).
bool openWindow(const char* title, int width, int height, int bits, WindowMode mode,
                ModeRefused whenRefused = ModeRefused::askForWindow);
// Restores the display mode and releases context, device context and window;
// safe on a partly built window, and forgets every handle, so a second call
// does nothing.
void closeWindow();
// For a drawable of width x height pixels: the picture's 4:3 rectangle in it
// (shared/picture_area.h) becomes the viewport and the scissor box, under the
// presentation's perspective.
void resizeViewport(int width, int height);
// Clears what lies outside the picture to black, and nothing else; every
// frame does, since a buffer's old contents are undefined after a swap.
void clearBars();
bool initGLState();
intptr_t windowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

