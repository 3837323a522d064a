// Window, context and message pump over SDL2.
#include "platform/window.h"

#include "platform/end_signals.h"
#include "platform/sdl/icon.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unistd.h>

namespace platform {

struct Window {
    SDL_Window* native = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreenModeSet = false;
    bool cursorHidden = false;
};

namespace {

WindowProcedure windowProcedure = nullptr;
std::deque<Message> messageQueue;
bool endSignalPosted = false;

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

void post(uint32_t message, uintptr_t wParam, intptr_t lParam) { messageQueue.push_back({message, wParam, lParam}); }

void translateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint8_t key = virtualKey(event.key.keysym.sym);
        if (key) post(event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key, 0);
        break;
    }
    case SDL_WINDOWEVENT: {
        SDL_Window* window = SDL_GetWindowFromID(event.window.windowID);
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: post(WM_ACTIVATE, uintptr_t(makeLong(0, 1)), 0); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: post(WM_ACTIVATE, uintptr_t(makeLong(1, 0)), 0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event's size is in window coordinates; the viewport wants pixels.
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(window, &width, &height);
            post(WM_SIZE, 0, makeLong(uint16_t(width), uint16_t(height)));
            break;
        }
        case SDL_WINDOWEVENT_CLOSE: post(WM_CLOSE, 0, 0); break;
        default: break;
        }
        break;
    }
    case SDL_QUIT: post(WM_CLOSE, 0, 0); break;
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

// The X server went away (it was killed, or its connection broke): nothing
// can be drawn or asked any more, so the run ends at once with status 1
// rather than in Xlib's exit, whose clean-up could wait on the display.
[[noreturn]] int displayLost(Display*) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: the X display went away; ending the run\n", program_invocation_short_name);
    _exit(1);
}

bool startVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) XSetIOErrorHandler(displayLost);
    if (fellBackToNoDisplay()) {
        const char* display = SDL_getenv("DISPLAY");
        std::fprintf(stderr, "helix7: cannot open the display%s%s; SDL found only its %s video driver\n",
                     display ? " " : "", display ? display : "", SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_DisableScreenSaver();
    return true;
}

// The display's mode of width x height with at least `bits` of colour.
bool findDisplayMode(int width, int height, int bits, SDL_DisplayMode& found) {
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        if (mode.w == width && mode.h == height && int(SDL_BYTESPERPIXEL(mode.format)) * 8 >= bits) {
            found = mode;
            return true;
        }
    }
    return false;
}

// Under X11 a window's pixel format is fixed when the window is created, so
// it is asked for before.
bool requestPixelFormat(const PixelFormat& format, Renderer renderer) {
    const int channelBits = format.colourBits >= 24 ? 8 : 5;
    const bool es2 = renderer == Renderer::es2;
    return SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits) == 0 &&
           SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits) == 0 &&
           SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits) == 0 &&
           SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits) == 0 &&
           SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0) == 0 &&
           SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es2 ? SDL_GL_CONTEXT_PROFILE_ES : 0) == 0 &&
           SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2) == 0 &&
           SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es2 ? 0 : 1) == 0;
}

// At the top-left corner; fullscreen borderless in `mode` when one is given.
// On a HiDPI display the drawable can have more pixels than width x height.
SDL_Window* createSizedWindow(const char* title, int width, int height, const SDL_DisplayMode* mode) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= mode ? SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (window && mode) SDL_SetWindowDisplayMode(window, mode);
    return window;
}

// Borderless over the whole display at its own resolution, leaving its mode as it is.
SDL_Window* createDesktopWindow(const char* title) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return nullptr;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h, flags);
}

OpenFailure openInto(Window& window, const WindowDescription& description, const SDL_DisplayMode* mode) {
    if (description.coverage != Coverage::window) {
        SDL_ShowCursor(SDL_DISABLE);
        window.cursorHidden = true;
    }
    if (!requestPixelFormat(description.pixelFormat, description.renderer)) return OpenFailure::pixelFormat;
    window.native = description.coverage == Coverage::desktop
                        ? createDesktopWindow(description.title)
                        : createSizedWindow(description.title, description.width, description.height, mode);
    if (!window.native) return OpenFailure::window;
    window.fullscreenModeSet = mode != nullptr;
    setWindowIcon(window.native);
    // SDL draws into the window itself: its surface is the window.
    if (!(SDL_GetWindowFlags(window.native) & SDL_WINDOW_OPENGL)) return OpenFailure::drawingSurface;
    window.context = SDL_GL_CreateContext(window.native);
    if (!window.context) return OpenFailure::context;
    if (SDL_GL_MakeCurrent(window.native, window.context) != 0) return OpenFailure::contextActivation;
    SDL_ShowWindow(window.native);
    SDL_RaiseWindow(window.native);
    SDL_SetWindowInputFocus(window.native);
    return OpenFailure::none;
}

}  // namespace

OpenedWindow open(const WindowDescription& description) {
    if (!startVideo()) return {nullptr, OpenFailure::windowSystem};
    windowProcedure = description.procedure;
    SDL_DisplayMode mode{};
    const bool fullscreen = description.coverage == Coverage::fullscreen;
    if (fullscreen && !findDisplayMode(description.width, description.height, description.pixelFormat.colourBits, mode))
        return {nullptr, OpenFailure::displayMode};
    auto* window = new Window;
    return {window, openInto(*window, description, fullscreen ? &mode : nullptr)};
}

CloseFailures close(Window* window) {
    CloseFailures failures;
    if (!window) return failures;
    if (window->fullscreenModeSet) SDL_SetWindowFullscreen(window->native, 0);
    if (window->cursorHidden) SDL_ShowCursor(SDL_ENABLE);
    if (window->context) {
        failures.contextRelease = SDL_GL_MakeCurrent(nullptr, nullptr) != 0;
        SDL_GL_DeleteContext(window->context);
    }
    if (window->native) SDL_DestroyWindow(window->native);
    delete window;
    return failures;
}

void present(Window* window) { SDL_GL_SwapWindow(window->native); }

void* glProcedure(const char* name) { return SDL_GL_GetProcAddress(name); }

void drawableSize(Window* window, int& width, int& height) { SDL_GL_GetDrawableSize(window->native, &width, &height); }

bool pumpMessage(Message& message) {
    if (endSignalReceived() && !endSignalPosted) {
        endSignalPosted = true;
        post(WM_CLOSE, 0, 0);
    }
    if (messageQueue.empty()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) translateEvent(event);
    }
    if (messageQueue.empty()) return false;
    message = messageQueue.front();
    messageQueue.pop_front();
    if (message.message != WM_QUIT && windowProcedure) windowProcedure(message.message, message.wParam, message.lParam);
    return true;
}

void postQuit() { post(WM_QUIT, 0, 0); }

}  // namespace platform
