// The window in a web page: the page's canvas with a WebGL 1 context, the
// browser's key and resize events queued as the engine's messages, and each
// presented frame handed to the browser, which shows it at its next
// animation frame while the engine's loop waits there (Asyncify).
#include "platform/window.h"

#include "platform/end_signals.h"
#include "platform/gl_calls.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <deque>

namespace platform {

struct Window {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
};

namespace {

constexpr const char* canvas = "#canvas";

WindowProcedure windowProcedure = nullptr;
std::deque<Message> messageQueue;

void post(uint32_t message, uintptr_t wParam, intptr_t lParam) { messageQueue.push_back({message, wParam, lParam}); }

// A DOM keyCode is the Windows virtual-key code for every key the engine
// reads: letters, digits, F1-F12 and the named keys below.
uint8_t virtualKey(unsigned long keyCode) {
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) return uint8_t(keyCode);
    if (keyCode >= VK_F1 && keyCode < VK_F1 + 12u) return uint8_t(keyCode);
    switch (keyCode) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_PAUSE:
    case VK_ESCAPE: case VK_SPACE: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        return uint8_t(keyCode);
    default: return 0;
    }
}

// Keys the engine reads are kept from the page (Space would scroll it,
// F1 open the browser's help).
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const uint8_t key = virtualKey(event->keyCode);
    if (!key) return EM_FALSE;
    post(type == EMSCRIPTEN_EVENT_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key, 0);
    return EM_TRUE;
}

// The canvas's drawing buffer follows its size on the page in device pixels.
void fitCanvasToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = int(cssWidth * ratio + 0.5), height = int(cssHeight * ratio + 0.5);
    int oldWidth = 0, oldHeight = 0;
    emscripten_get_canvas_element_size(canvas, &oldWidth, &oldHeight);
    if (width <= 0 || height <= 0 || (width == oldWidth && height == oldHeight)) return;
    emscripten_set_canvas_element_size(canvas, width, height);
    post(WM_SIZE, 0, makeLong(uint16_t(width), uint16_t(height)));
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    fitCanvasToPage();
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    post(WM_ACTIVATE, uintptr_t(event->hidden ? makeLong(0, 1) : makeLong(1, 0)), 0);
    return EM_FALSE;
}

void listen(bool on) {
    const char* target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_resize_callback(target, nullptr, EM_FALSE, on ? onResize : nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on ? onVisibility : nullptr);
}

// A window-sized presentation keeps the size it asks for; fullscreen and
// desktop coverage fill the page (the picture keeps its 4:3 area inside).
// The page itself asks the browser for the screen (the Fullscreen API) when
// the start-up box is answered "ok": the browser grants it only then, in
// the click, and the window may open before it (index.html).
EM_JS(void, styleCanvas, (int width, int height, int fillPage), {
    const canvas = document.getElementById('canvas');
    canvas.classList.toggle('fill', fillPage != 0);
    if (!fillPage) { canvas.style.width = width + 'px'; canvas.style.height = height + 'px'; }
});

// Counts the frames presented (for the page's benchmark), then waits.
EM_ASYNC_JS(void, waitForAnimationFrame, (), {
    Module.helix7Presented = (Module.helix7Presented || 0) + 1;
    await new Promise(resolve => requestAnimationFrame(resolve));
});

}  // namespace

OpenedWindow open(const WindowDescription& description) {
    windowProcedure = description.procedure;
    auto* window = new Window;
    // WebGL 1 is an OpenGL ES 2.0 context; there is no OpenGL 1.1 to draw with.
    if (description.renderer != Renderer::es2) return {window, OpenFailure::context};
    styleCanvas(description.width, description.height, description.coverage != Coverage::window);
    fitCanvasToPage();
    messageQueue.clear();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = description.pixelFormat.depthBits > 0;
    attributes.antialias = EM_FALSE;
    // Frames are read back after they are drawn (screenshots, the page's capture mode).
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    window->context = emscripten_webgl_create_context(canvas, &attributes);
    if (window->context <= 0) return {window, OpenFailure::context};
    if (emscripten_webgl_make_context_current(window->context) != EMSCRIPTEN_RESULT_SUCCESS)
        return {window, OpenFailure::contextActivation};
    listen(true);
    return {window, OpenFailure::none};
}

CloseFailures close(Window* window) {
    CloseFailures failures;
    if (!window) return failures;
    listen(false);
    if (window->context > 0) {
        failures.contextRelease = emscripten_webgl_make_context_current(0) != EMSCRIPTEN_RESULT_SUCCESS;
        failures.contextDeletion = emscripten_webgl_destroy_context(window->context) != EMSCRIPTEN_RESULT_SUCCESS;
    }
    delete window;
    return failures;
}

void present(Window*) { waitForAnimationFrame(); }

void drawableSize(Window*, int& width, int& height) { emscripten_get_canvas_element_size(canvas, &width, &height); }

bool pumpMessage(Message& message) {
    if (messageQueue.empty()) return false;
    message = messageQueue.front();
    messageQueue.pop_front();
    if (message.message != WM_QUIT && windowProcedure)
        windowProcedure(message.message, message.wParam, message.lParam);
    return true;
}

void postQuit() { post(WM_QUIT, 0, 0); }

void* glProcedure(const char* name) { return emscripten_webgl1_get_proc_address(name); }

}  // namespace platform

// The page's on-screen controls press and release the engine's keys
// (virtual-key codes), as the keyboard does.
extern "C" EMSCRIPTEN_KEEPALIVE void helix7_key(int key, int down) {
    platform::post(down ? platform::WM_KEYDOWN : platform::WM_KEYUP, uintptr_t(uint8_t(key)), 0);
}
