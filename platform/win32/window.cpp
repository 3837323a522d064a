// Window, OpenGL context and message pump with the Win32 calls themselves:
// register a window class, switch the display mode, choose a pixel format,
// create the window, get its device context, set the pixel format, create
// and activate a WGL context.
#include "platform/window.h"

#include "platform/end_signals.h"

#include <windows.h>

#include <cstdio>

namespace platform {

struct Window {
    HWND handle = nullptr;
    HDC deviceContext = nullptr;
    HGLRC context = nullptr;
    bool displayModeChanged = false;
    bool cursorHidden = false;
};

namespace {

constexpr char className[] = "OpenGL";

WindowProcedure windowProcedure = nullptr;
bool endSignalPosted = false;

// The class's procedure hands every message to the engine's, and what that
// leaves to the default window procedure.
LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (windowProcedure && windowProcedure(message, wParam, lParam)) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

bool registerWindowClass() {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = classProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool changeDisplayMode(int width, int height, int bits) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = DWORD(width);
    mode.dmPelsHeight = DWORD(height);
    mode.dmBitsPerPel = DWORD(bits);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

PIXELFORMATDESCRIPTOR nativeDescriptor(const PixelFormat& format) {
    PIXELFORMATDESCRIPTOR result{};
    result.nSize = sizeof result;
    result.nVersion = 1;
    result.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (format.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    result.iPixelType = PFD_TYPE_RGBA;
    result.cColorBits = BYTE(format.colourBits);
    result.cDepthBits = BYTE(format.depthBits);
    result.iLayerType = PFD_MAIN_PLANE;
    return result;
}

// ChoosePixelFormat needs a device context, and the window is created after
// the format is chosen: the screen's context stands in for it. The format's
// number is the same for every window on that display.
int choosePixelFormat(const PIXELFORMATDESCRIPTOR& descriptor) {
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int format = ChoosePixelFormat(screen, &descriptor);
    ReleaseDC(nullptr, screen);
    return format;
}

// A framed window is made larger by its frame and caption, so that its client
// area is width x height as on the other backends: the picture and the
// screenshots are then whole.
HWND createWindow(const char* title, int width, int height, bool popup) {
    const DWORD style = (popup ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const DWORD extendedStyle = popup ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    RECT outer{0, 0, width, height};
    if (!popup) AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
    return CreateWindowExA(extendedStyle, className, title, style, 0, 0, int(outer.right - outer.left),
                           int(outer.bottom - outer.top), nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// A popup over the monitor the window would open on, in that monitor's
// current mode: nothing is switched, so leaving needs no restore.
HWND createDesktopWindow(const char* title) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor)) return nullptr;
    const RECT& area = monitor.rcMonitor;
    return CreateWindowExA(WS_EX_APPWINDOW, className, title, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           int(area.left), int(area.top), int(area.right - area.left), int(area.bottom - area.top),
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// WGL here makes only the desktop's OpenGL contexts: an OpenGL ES 2.0 one is
// a context that cannot be created.
OpenFailure openInto(Window& window, const WindowDescription& description) {
    if (description.coverage != Coverage::window) {
        ShowCursor(FALSE);
        window.cursorHidden = true;
    }
    const PIXELFORMATDESCRIPTOR descriptor = nativeDescriptor(description.pixelFormat);
    const int format = choosePixelFormat(descriptor);
    if (!format) return OpenFailure::pixelFormat;
    window.handle = description.coverage == Coverage::desktop
                        ? createDesktopWindow(description.title)
                        : createWindow(description.title, description.width, description.height,
                                       description.coverage == Coverage::fullscreen);
    if (!window.handle) return OpenFailure::window;
    window.deviceContext = GetDC(window.handle);
    if (!window.deviceContext) return OpenFailure::drawingSurface;
    if (!SetPixelFormat(window.deviceContext, format, &descriptor)) return OpenFailure::pixelFormatBinding;
    // Drivers offer ES contexts through WGL_EXT_create_context_es2_profile,
    // which this backend does not ask for.
    if (description.renderer != Renderer::system) {
        std::fprintf(stderr, "helix7: the OpenGL ES 2.0 renderer is not available on Windows\n");
        return OpenFailure::context;
    }
    window.context = wglCreateContext(window.deviceContext);
    if (!window.context) return OpenFailure::context;
    if (!wglMakeCurrent(window.deviceContext, window.context)) return OpenFailure::contextActivation;
    ShowWindow(window.handle, SW_SHOW);
    SetForegroundWindow(window.handle);
    SetFocus(window.handle);
    return OpenFailure::none;
}

}  // namespace

OpenedWindow open(const WindowDescription& description) {
    if (!registerWindowClass()) return {nullptr, OpenFailure::windowSystem};
    windowProcedure = description.procedure;
    const bool fullscreen = description.coverage == Coverage::fullscreen;
    if (fullscreen && !changeDisplayMode(description.width, description.height, description.pixelFormat.colourBits))
        return {nullptr, OpenFailure::displayMode};
    auto* window = new Window;
    window->displayModeChanged = fullscreen;
    return {window, openInto(*window, description)};
}

CloseFailures close(Window* window) {
    CloseFailures failures;
    if (!window) return failures;
    if (window->displayModeChanged) ChangeDisplaySettingsA(nullptr, 0);
    if (window->cursorHidden) ShowCursor(TRUE);
    if (window->context) {
        failures.contextRelease = !wglMakeCurrent(nullptr, nullptr);
        failures.contextDeletion = !wglDeleteContext(window->context);
    }
    if (window->deviceContext) failures.surfaceRelease = !ReleaseDC(window->handle, window->deviceContext);
    if (window->handle) failures.windowDestruction = !DestroyWindow(window->handle);
    delete window;
    return failures;
}

void present(Window* window) { SwapBuffers(window->deviceContext); }

void drawableSize(Window* window, int& width, int& height) {
    RECT client{};
    GetClientRect(window->handle, &client);
    width = int(client.right - client.left);
    height = int(client.bottom - client.top);
}

void* glProcedure(const char* name) {
    // wglGetProcAddress knows only what opengl32.dll does not export itself.
    if (PROC procedure = wglGetProcAddress(name)) return reinterpret_cast<void*>(procedure);
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), name));
}

// Messages for a window go through the class's procedure, as in every Win32
// program; those for none (a signal's WM_CLOSE) straight to the engine's.
bool pumpMessage(Message& message) {
    if (endSignalReceived() && !endSignalPosted) {
        endSignalPosted = true;
        message = {WM_CLOSE, 0, 0};
        if (windowProcedure) windowProcedure(WM_CLOSE, 0, 0);
        return true;
    }
    MSG waiting;
    if (!PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE)) return false;
    // Keys stay WM_KEYDOWN and WM_KEYUP; no WM_CHAR is wanted.
    message = {waiting.message, waiting.wParam, waiting.lParam};
    if (waiting.message == WM_QUIT) return true;
    if (waiting.hwnd) DispatchMessageA(&waiting);
    else if (windowProcedure) windowProcedure(waiting.message, waiting.wParam, waiting.lParam);
    return true;
}

void postQuit() { PostQuitMessage(0); }

}  // namespace platform
