// A page has no signals: the run ends with Escape or with the page itself,
// which takes the program with it. Nothing arrives here.
#include "platform/end_signals.h"

namespace platform {

void catchEndSignals() {}

bool endSignalReceived() { return false; }

void setMessageBoxShowing(bool) {}

}  // namespace platform
