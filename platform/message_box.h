// Modal message boxes: caption, text, a set of buttons and an icon, answered
// with the button that was pressed. Without a display (or when boxes are sent
// to standard error on purpose) the caption and text are printed there and the
// box answers with its default button.
#pragma once

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace platform {

int showMessageBox(const char* text, const char* caption, unsigned buttons, unsigned icon);

// Tools and tests that must never block on a box call this once.
void sendMessageBoxesToStandardError(bool enabled);

// The start-up box: returns 1 for "ok" (Enter) and 0 for "cancel" (Escape).
int showStartupBox();

}  // namespace platform
