// Message boxes over SDL2. SDL can show a box before (or without) its video
// subsystem; when it cannot, the box is answered on standard error.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

bool boxesToStandardError = false;

struct Button {
    int id;
    const char* label;
};

std::vector<Button> buttonsFor(unsigned buttons) {
    switch (buttons & 0xF) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    default: return {{IDOK, "OK"}};
    }
}

Uint32 flagsFor(unsigned icon) {
    switch (icon & 0xF0) {
    case MB_ICONSTOP: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

bool displayAvailable() {
    if (boxesToStandardError) return false;
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
}

// Shows the box; the first button is the default for Enter, the last one
// answers Escape. Returns the pressed button's id, or the first button's id
// when no box could be shown.
int runBox(const char* caption, const char* text, Uint32 flags, const std::vector<Button>& buttons) {
    if (displayAvailable()) {
        std::vector<SDL_MessageBoxButtonData> data;
        for (size_t i = 0; i < buttons.size(); ++i) {
            Uint32 buttonFlags = 0;
            if (i == 0) buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i + 1 == buttons.size()) buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            data.push_back({buttonFlags, buttons[i].id, buttons[i].label});
        }
        SDL_MessageBoxData box{flags, nullptr, caption, text, int(data.size()), data.data(), nullptr};
        int pressed = 0;
        if (SDL_ShowMessageBox(&box, &pressed) == 0) return pressed;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return buttons.front().id;
}

}  // namespace

void sendMessageBoxesToStandardError(bool enabled) { boxesToStandardError = enabled; }

int showMessageBox(const char* text, const char* caption, unsigned buttons, unsigned icon) {
    return runBox(caption, text, flagsFor(icon), buttonsFor(buttons));
}

int showStartupBox() {
    // The box has no title of its own: the window manager shows the program name.
    return runBox("helix7", "duskhollow", SDL_MESSAGEBOX_INFORMATION, {{1, "ok"}, {0, "cancel"}});
}

}  // namespace platform
