// Message boxes with MessageBox, and the start-up box as the dialog resource
// 110 of the program file (platform/win32/resources.rc).
#include "platform/message_box.h"

#include "platform/end_signals.h"

#include <windows.h>

#include <cstdio>

namespace platform {
namespace {

constexpr int startupDialog = 110;

bool boxesToStandardError = false;

// The low four bits of the flags hold the button set, so an icon or default-button flag in the
// same value does not disturb the choice. This is the answer when nobody can press a button.
int firstAnswer(unsigned buttons) { return (buttons & 0xF) == MB_YESNO ? IDYES : IDOK; }

// A box with only OK has no other button to end it with, so IDOK is its Escape as well.
int escapeAnswer(unsigned buttons) {
    switch (buttons & 0xF) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

// The results 1 and 0 must stay apart from -1, which DialogBoxParamA returns when the box cannot
// be made. Escape arrives here as IDCANCEL, as does the press that the end-signal handler posts.
INT_PTR CALLBACK optionsDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;  // the dialog manager focuses the default button
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: EndDialog(dialog, 1); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

void sendMessageBoxesToStandardError(bool enabled) { boxesToStandardError = enabled; }

int showMessageBox(const char* text, const char* caption, unsigned buttons, unsigned icon) {
    // When an end request and the redirection both hold, the end request decides the answer.
    if (endSignalReceived() || boxesToStandardError) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return endSignalReceived() ? escapeAnswer(buttons) : firstAnswer(buttons);
    }
    setMessageBoxShowing(true);
    const int pressed = MessageBoxA(nullptr, text, caption, buttons | icon);
    setMessageBoxShowing(false);
    // Asked before the pressed button is looked at: the handler may have posted a button this box
    // does not have, so the answer comes from the button set instead.
    if (endSignalReceived()) return escapeAnswer(buttons);
    if (pressed == 0) {
        std::fprintf(stderr, "helix7: cannot show the message box \"%s\" (error %lu)\n%s: %s\n", caption,
                     GetLastError(), caption, text);
        return firstAnswer(buttons);
    }
    return pressed;
}

StartupAnswer showStartupBox() {
    // Here the redirection is asked before the end request, the reverse of showMessageBox, so a
    // redirected run gets ok in either case.
    if (boxesToStandardError) {
        std::fputs("helix7: duskhollow\n", stderr);
        return StartupAnswer::ok;
    }
    if (endSignalReceived()) return StartupAnswer::cancel;
    setMessageBoxShowing(true);
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(startupDialog), nullptr,
                                           optionsDialogProcedure, 0);
    setMessageBoxShowing(false);
    if (answer == -1) {
        std::fprintf(stderr, "helix7: cannot show the start-up box (error %lu)\n", GetLastError());
        return StartupAnswer::notShown;
    }
    return answer == 1 && !endSignalReceived() ? StartupAnswer::ok : StartupAnswer::cancel;
}

bool startupBoxWaitsForLoading() { return false; }

}  // namespace platform
