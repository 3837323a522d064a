// The presentation's one window and its OpenGL context.
#pragma once
#include "platform/window.h"
#include "shared/present_frame.h"
#include "shared/report_error.h"

#include <cstdint>

extern platform::Window* windowHandle;
extern platform::DeviceContext* deviceContext;
extern platform::GLContext* glContext;

// Opens the window with an active context, the initial GL state and the
// projection; false after its message box (and after undoing what it did).
bool openWindow(const char* title, int width, int height, int bits, bool fullscreen);
// Restores the display mode and releases context, device context and window;
// safe on a partly built window.
void closeWindow();
void resizeViewport(int width, int height);
bool initGLState();
intptr_t windowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

