// Window, context and message pump over SDL2.
#include "platform/window.h"

#include "platform/end_signals.h"
#include "platform/sdl/icon.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <deque>

namespace platform {
namespace {

WindowProcedure windowProcedure = nullptr;
std::deque<Message> messageQueue;
SDL_DisplayMode fullscreenMode{};
bool displayModeChanged = false;
SDL_Window* fullscreenWindow = nullptr;
bool endSignalPosted = false;

SDL_Window* sdl(Window* window) { return reinterpret_cast<SDL_Window*>(window); }
SDL_Window* sdl(DeviceContext* deviceContext) { return reinterpret_cast<SDL_Window*>(deviceContext); }
Window* wrap(SDL_Window* window) { return reinterpret_cast<Window*>(window); }

uint8_t virtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return uint8_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return uint8_t('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return uint8_t(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

void post(SDL_Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    messageQueue.push_back({wrap(window), message, wParam, lParam});
}

void translateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint8_t key = virtualKey(event.key.keysym.sym);
        if (key) post(SDL_GetWindowFromID(event.key.windowID), event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key, 0);
        break;
    }
    case SDL_WINDOWEVENT: {
        SDL_Window* window = SDL_GetWindowFromID(event.window.windowID);
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: post(window, WM_ACTIVATE, uintptr_t(makeLong(0, 1)), 0); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: post(window, WM_ACTIVATE, uintptr_t(makeLong(1, 0)), 0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event's size is in window coordinates; the viewport wants pixels.
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(window, &width, &height);
            post(window, WM_SIZE, 0, makeLong(uint16_t(width), uint16_t(height)));
            break;
        }
        case SDL_WINDOWEVENT_CLOSE: post(window, WM_CLOSE, 0, 0); break;
        default: break;
        }
        break;
    }
    case SDL_QUIT: post(nullptr, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// SDL falls back to its offscreen driver when it cannot open the display, and
// the presentation would then run unseen. A driver without a display is only
// taken when it was asked for by name.
bool fellBackToNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return !requested || !std::strstr(requested, driver);
}

}  // namespace

bool registerWindowClass(WindowProcedure procedure) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (fellBackToNoDisplay()) {
        const char* display = SDL_getenv("DISPLAY");
        std::fprintf(stderr, "helix7: cannot open the display%s%s; SDL found only its %s video driver\n",
                     display ? " " : "", display ? display : "", SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_DisableScreenSaver();
    windowProcedure = procedure;
    return true;
}

bool changeDisplayMode(int width, int height, int bits) {
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        if (mode.w == width && mode.h == height && int(SDL_BYTESPERPIXEL(mode.format)) * 8 >= bits) {
            fullscreenMode = mode;
            displayModeChanged = true;
            return true;
        }
    }
    return false;
}

void restoreDisplayMode() {
    if (fullscreenWindow) SDL_SetWindowFullscreen(fullscreenWindow, 0);
    displayModeChanged = false;
}

void showCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

Window* createWindow(const char* title, int width, int height, bool popup) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (popup) flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS;
    else flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (!window) return nullptr;
    if (popup && displayModeChanged) {
        SDL_SetWindowDisplayMode(window, &fullscreenMode);
        fullscreenWindow = window;
    }
    setWindowIcon(window);
    return wrap(window);
}

Window* createDesktopWindow(const char* title) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return nullptr;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h, flags);
    if (!window) return nullptr;
    setWindowIcon(window);
    return wrap(window);
}

bool destroyWindow(Window* window) {
    if (sdl(window) == fullscreenWindow) fullscreenWindow = nullptr;
    SDL_DestroyWindow(sdl(window));
    return true;
}

void showWindow(Window* window) {
    SDL_ShowWindow(sdl(window));
    SDL_RaiseWindow(sdl(window));
    SDL_SetWindowInputFocus(sdl(window));
}

// SDL draws into the window itself; its device context is the window.
DeviceContext* getDeviceContext(Window* window) {
    if (!(SDL_GetWindowFlags(sdl(window)) & SDL_WINDOW_OPENGL)) return nullptr;
    return reinterpret_cast<DeviceContext*>(window);
}

bool releaseDeviceContext(Window*, DeviceContext*) { return true; }

int choosePixelFormat(const PixelFormatDescriptor& descriptor) {
    int channelBits = descriptor.colourBits >= 24 ? 8 : 5;
    bool ok = SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, descriptor.depthBits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, descriptor.doubleBuffer ? 1 : 0) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, descriptor.openGlEs2 ? SDL_GL_CONTEXT_PROFILE_ES : 0) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, descriptor.openGlEs2 ? 0 : 1) == 0;
    return ok ? 1 : 0;
}

bool setPixelFormat(DeviceContext*, int format, const PixelFormatDescriptor&) { return format > 0; }

GLContext* createContext(DeviceContext* deviceContext) {
    return reinterpret_cast<GLContext*>(SDL_GL_CreateContext(sdl(deviceContext)));
}

bool makeCurrent(DeviceContext* deviceContext, GLContext* context) {
    return SDL_GL_MakeCurrent(deviceContext ? sdl(deviceContext) : nullptr, reinterpret_cast<SDL_GLContext>(context)) == 0;
}

bool deleteContext(GLContext* context) {
    SDL_GL_DeleteContext(reinterpret_cast<SDL_GLContext>(context));
    return true;
}

void* glProcedure(const char* name) { return SDL_GL_GetProcAddress(name); }

void swapBuffers(DeviceContext* deviceContext) { SDL_GL_SwapWindow(sdl(deviceContext)); }

bool peekMessage(Message& message) {
    if (endSignalReceived() && !endSignalPosted) {
        endSignalPosted = true;
        post(nullptr, WM_CLOSE, 0, 0);
    }
    if (messageQueue.empty()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) translateEvent(event);
    }
    if (messageQueue.empty()) return false;
    message = messageQueue.front();
    messageQueue.pop_front();
    return true;
}

intptr_t dispatchMessage(const Message& message) {
    if (!windowProcedure) return 0;
    return windowProcedure(message.window, message.message, message.wParam, message.lParam);
}

void postQuitMessage(int exitCode) { messageQueue.push_back({nullptr, WM_QUIT, uintptr_t(exitCode), 0}); }

intptr_t defaultWindowProcedure(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

void clientSize(Window* window, int& width, int& height) { SDL_GL_GetDrawableSize(sdl(window), &width, &height); }

}  // namespace platform
