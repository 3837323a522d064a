// Modal message boxes: caption, text, a set of buttons and an icon, answered
// with the button that was pressed. Closing a box with the window manager's
// close button answers like Escape (the last button). Without a display (or
// when boxes are sent to standard error on purpose) the caption and text are
// printed there and the box answers with its default (first) button. With a
// display, a box that cannot be shown says why on standard error; once a
// signal has asked the run to end, boxes answer like Escape without showing.
#pragma once

namespace platform {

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

// The pressed button's id; the default button when a display is there but the
// box could not be shown.
int showMessageBox(const char* text, const char* caption, unsigned buttons, unsigned icon);

// Tools and tests that must never block on a box call this once.
void sendMessageBoxesToStandardError(bool enabled);

enum class StartupAnswer { ok, cancel, notShown };

// The start-up box, "duskhollow" with "ok" (Enter) and "cancel" (Escape).
// notShown: a display is there but the box could not be shown; the viewer has
// not been asked.
StartupAnswer showStartupBox();

// True where the start-up box is up before the program runs and the
// presentation loads while it waits (a web page's box): showStartupBox then
// only waits for the answer, after loading. A desktop's box comes first.
bool startupBoxWaitsForLoading();

}  // namespace platform
