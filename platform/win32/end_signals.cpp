// Windows has no SIGTERM or SIGHUP from outside: Ctrl+C, Ctrl+Break and the
// closing of the console a run was started from are its requests to end. The
// handler runs on a thread of its own, so it answers a box on the screen by
// posting the box's Escape button to the main thread's windows.
#include "platform/end_signals.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> endRequested{false};
std::atomic<bool> boxShowing{false};
DWORD mainThread = 0;

BOOL CALLBACK pressEscape(HWND window, LPARAM) {
    // A box without a cancel button (yes/no) takes "no" as its Escape.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(window, WM_COMMAND, IDNO, 0);
    return TRUE;
}

BOOL WINAPI onEndRequest(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    endRequested = true;
    if (boxShowing) EnumThreadWindows(mainThread, pressEscape, 0);
    return TRUE;
}

}  // namespace

void catchEndSignals() {
    mainThread = GetCurrentThreadId();
    SetConsoleCtrlHandler(onEndRequest, TRUE);
}

bool endSignalReceived() { return endRequested; }

void setMessageBoxShowing(bool showing) { boxShowing = showing; }

}  // namespace platform
