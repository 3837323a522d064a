// The presentation's one window and its OpenGL context.
#pragma once
#include "platform/window.h"

#include <cstdint>

// The open window; null while none is.
extern platform::Window* windowHandle;
// While false, presentFrame draws nothing to the screen: the window keeps the
// frame it shows (a reload behind the picture). True by default.
extern bool loadingFramesShown;

// What openWindow does when the display refuses the fullscreen mode: ask the
// viewer whether to run in a window, or fail with a line on standard error.
enum class ModeRefused { askForWindow, fail };

// A window of the display options' size and colour depth.
platform::WindowDescription describeWindow(const char* title, platform::Coverage coverage);

// Opens the described window (its procedure is windowProcedure below) with
// an active context, the initial GL state and the projection; false after
// the failing step's message box (and after undoing what it did).
bool openWindow(platform::WindowDescription description, ModeRefused whenRefused = ModeRefused::askForWindow);
// Restores the display mode and releases the window with its context, each
// failed release said in its box; safe on a partly built window, and forgets
// it, so a second call does nothing.
void closeWindow();
// Shows the frame drawn so far (the bars cleared, the buffers swapped).
void presentFrame();
// The error box: caption "vorlunk", an OK button, no icon.
void reportError(const char* text);
// For a drawable of width x height pixels: the picture's 4:3 rectangle in it
// (media/picture_area.h) becomes the viewport and the scissor box, under the
// presentation's perspective.
void resizeViewport(int width, int height);
// Clears what lies outside the picture to black, and nothing else; every
// frame does, since a buffer's old contents are undefined after a swap.
void clearBars();
bool initGLState();
// True for the messages it handles.
bool windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);

