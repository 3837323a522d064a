// Window, OpenGL context and message pump with the Win32 calls themselves:
// a platform::Window is the HWND, a DeviceContext the window's HDC and a
// GLContext the HGLRC.
#include "platform/window.h"

#include "platform/end_signals.h"

#include <windows.h>

#include <cstdio>

namespace platform {
namespace {

constexpr char className[] = "OpenGL";

WindowProcedure windowProcedure = nullptr;
bool endSignalPosted = false;

HWND native(Window* window) { return reinterpret_cast<HWND>(window); }
HDC native(DeviceContext* deviceContext) { return reinterpret_cast<HDC>(deviceContext); }
HGLRC native(GLContext* context) { return reinterpret_cast<HGLRC>(context); }

// The class's procedure hands every message to the engine's, which leaves
// what it does not handle to defaultWindowProcedure.
LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!windowProcedure) return DefWindowProcA(window, message, wParam, lParam);
    return windowProcedure(reinterpret_cast<Window*>(window), message, wParam, lParam);
}

PIXELFORMATDESCRIPTOR nativeDescriptor(const PixelFormatDescriptor& descriptor) {
    PIXELFORMATDESCRIPTOR result{};
    result.nSize = sizeof result;
    result.nVersion = 1;
    result.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (descriptor.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    result.iPixelType = PFD_TYPE_RGBA;
    result.cColorBits = BYTE(descriptor.colourBits);
    result.cDepthBits = BYTE(descriptor.depthBits);
    result.iLayerType = PFD_MAIN_PLANE;
    return result;
}

// ChoosePixelFormat needs a device context, and the window is created after
// the format is chosen: the screen's context stands in for it. The format's
// number is the same for every window on that display.
int chooseForScreen(const PIXELFORMATDESCRIPTOR& descriptor) {
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int format = ChoosePixelFormat(screen, &descriptor);
    ReleaseDC(nullptr, screen);
    return format;
}

}  // namespace

bool registerWindowClass(WindowProcedure procedure) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = classProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    windowProcedure = procedure;
    return true;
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

void restoreDisplayMode() { ChangeDisplaySettingsA(nullptr, 0); }

void showCursor(bool visible) { ShowCursor(visible ? TRUE : FALSE); }

// A framed window is made larger by its frame and caption, so that its client
// area is width x height as on the other backends: the picture and the
// screenshots are then whole.
Window* createWindow(const char* title, int width, int height, bool popup) {
    const DWORD style = (popup ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const DWORD extendedStyle = popup ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    RECT outer{0, 0, width, height};
    if (!popup) AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
    HWND window = CreateWindowExA(extendedStyle, className, title, style, 0, 0, int(outer.right - outer.left),
                                  int(outer.bottom - outer.top), nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    return reinterpret_cast<Window*>(window);
}

// A popup over the monitor the window would open on, in that monitor's
// current mode: nothing is switched, so leaving needs no restore.
Window* createDesktopWindow(const char* title) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor)) return nullptr;
    const RECT& area = monitor.rcMonitor;
    HWND window = CreateWindowExA(WS_EX_APPWINDOW, className, title, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  int(area.left), int(area.top), int(area.right - area.left),
                                  int(area.bottom - area.top), nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    return reinterpret_cast<Window*>(window);
}

bool destroyWindow(Window* window) { return DestroyWindow(native(window)) != 0; }

void showWindow(Window* window) {
    ShowWindow(native(window), SW_SHOW);
    SetForegroundWindow(native(window));
    SetFocus(native(window));
}

DeviceContext* getDeviceContext(Window* window) { return reinterpret_cast<DeviceContext*>(GetDC(native(window))); }

bool releaseDeviceContext(Window* window, DeviceContext* deviceContext) {
    return ReleaseDC(native(window), native(deviceContext)) != 0;
}

int choosePixelFormat(const PixelFormatDescriptor& descriptor) {
    // Drivers offer ES contexts through WGL_EXT_create_context_es2_profile,
    // which this backend does not ask for.
    if (descriptor.openGlEs2) {
        std::fprintf(stderr, "helix7: the OpenGL ES 2.0 renderer is not available on Windows\n");
        return 0;
    }
    return chooseForScreen(nativeDescriptor(descriptor));
}

bool setPixelFormat(DeviceContext* deviceContext, int format, const PixelFormatDescriptor& descriptor) {
    const PIXELFORMATDESCRIPTOR wanted = nativeDescriptor(descriptor);
    return SetPixelFormat(native(deviceContext), format, &wanted) != 0;
}

GLContext* createContext(DeviceContext* deviceContext) {
    return reinterpret_cast<GLContext*>(wglCreateContext(native(deviceContext)));
}

bool makeCurrent(DeviceContext* deviceContext, GLContext* context) {
    return wglMakeCurrent(native(deviceContext), native(context)) != 0;
}

bool deleteContext(GLContext* context) { return wglDeleteContext(native(context)) != 0; }

void* glProcedure(const char* name) {
    // wglGetProcAddress knows only what opengl32.dll does not export itself.
    if (PROC procedure = wglGetProcAddress(name)) return reinterpret_cast<void*>(procedure);
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), name));
}

void swapBuffers(DeviceContext* deviceContext) { SwapBuffers(native(deviceContext)); }

bool peekMessage(Message& message) {
    if (endSignalReceived() && !endSignalPosted) {
        endSignalPosted = true;
        message = {nullptr, WM_CLOSE, 0, 0};
        return true;
    }
    MSG waiting;
    if (!PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE)) return false;
    // Keys stay WM_KEYDOWN and WM_KEYUP; no WM_CHAR is wanted.
    message = {reinterpret_cast<Window*>(waiting.hwnd), waiting.message, waiting.wParam, waiting.lParam};
    return true;
}

// Messages for a window go through the class's procedure, as in every Win32
// program; those without one (a signal's WM_CLOSE) straight to the engine's.
intptr_t dispatchMessage(const Message& message) {
    if (!message.window) return windowProcedure ? windowProcedure(nullptr, message.message, message.wParam, message.lParam) : 0;
    MSG translated{};
    translated.hwnd = native(message.window);
    translated.message = message.message;
    translated.wParam = message.wParam;
    translated.lParam = message.lParam;
    return DispatchMessageA(&translated);
}

void postQuitMessage(int exitCode) { PostQuitMessage(exitCode); }

intptr_t defaultWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProcA(native(window), message, wParam, lParam);
}

void clientSize(Window* window, int& width, int& height) {
    RECT client{};
    GetClientRect(native(window), &client);
    width = int(client.right - client.left);
    height = int(client.bottom - client.top);
}

}  // namespace platform
