// Message boxes over SDL2. SDL can show a box before (or without) its video
// subsystem; without a display the box is answered on standard error.
#include "platform/message_box.h"

#include "platform/end_signals.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <optional>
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

std::optional<int> showOnDisplay(const char* caption, const char* text, Uint32 flags,
                                 const std::vector<Button>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Uint32 buttonFlags = 0;
        if (i == 0) buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == buttons.size()) buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({buttonFlags, buttons[i].id, buttons[i].label});
    }
    SDL_MessageBoxData box{flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, nullptr, caption, text, int(data.size()),
                           data.data(), nullptr};
    int pressed = 0;
    SDL_ClearError();
    setMessageBoxShowing(true);
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    setMessageBoxShowing(false);
    if (shown) return pressed;
    return std::nullopt;
}

// Shows the box; the first button is the default for Enter, the last one
// answers Escape, the window manager's close button and a signal to end.
// Without a display the caption and text go to standard error and the first
// button answers. nullopt: a display is there but the box could not be shown
// (said on standard error, with the box's text).
std::optional<int> runBox(const char* caption, const char* text, Uint32 flags, const std::vector<Button>& buttons) {
    const int escapeAnswer = buttons.back().id;
    if (endSignalReceived()) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return escapeAnswer;
    }
    if (!displayAvailable()) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return buttons.front().id;
    }
    const std::optional<int> pressed = showOnDisplay(caption, text, flags, buttons);
    if (endSignalReceived()) return escapeAnswer;
    if (!pressed) {
        // SDL's X11 box fails in a child process whose reason is lost (SDL's
        // error is that of its last try); the usual reasons are named here.
        std::fprintf(stderr,
                     "helix7: cannot show the message box \"%s\" on the display: %s "
                     "(SDL's box needs the display and its X core fonts, Debian package xfonts-base)\n%s: %s\n",
                     caption, SDL_GetError(), caption, text);
        return std::nullopt;
    }
    return *pressed == -1 ? escapeAnswer : *pressed;
}

}  // namespace

void sendMessageBoxesToStandardError(bool enabled) { boxesToStandardError = enabled; }

int showMessageBox(const char* text, const char* caption, unsigned buttons, unsigned icon) {
    const std::vector<Button> choices = buttonsFor(buttons);
    return runBox(caption, text, flagsFor(icon), choices).value_or(choices.front().id);
}

StartupAnswer showStartupBox() {
    // The box has no title of its own: the window manager shows the program name.
    const std::optional<int> answer =
        runBox("helix7", "duskhollow", SDL_MESSAGEBOX_INFORMATION, {{IDOK, "ok"}, {IDCANCEL, "cancel"}});
    if (!answer) return StartupAnswer::notShown;
    return *answer == IDOK ? StartupAnswer::ok : StartupAnswer::cancel;
}

bool startupBoxWaitsForLoading() { return false; }

}  // namespace platform
