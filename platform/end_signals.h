// SIGINT, SIGTERM and SIGHUP as a request to end the run, the way the
// window's close box asks: the message pump turns the request into WM_CLOSE,
// and a message box that is open when it arrives is closed and answers as if
// Escape had been pressed.
#pragma once

namespace platform {

// Installs the handlers (and keeps SDL from installing its own); call it
// before anything starts SDL. A signal that is ignored when the program
// starts stays ignored. On Windows the requests are the console's Ctrl+C,
// Ctrl+Break and close.
void catchEndSignals();

// True once one of the signals has arrived.
bool endSignalReceived();

// Marks the time in which a message box is on the screen: SDL shows it from a
// child process, which a signal then ends so that the box answers at once;
// on Windows the box is sent its Escape button.
void setMessageBoxShowing(bool showing);

}  // namespace platform
