// The desktops' tests hold and compare frames without these: they do nothing.
#include "platform/frame_test_hooks.h"

namespace platform {

int32_t heldFrameTime(int32_t timeMs) { return timeMs; }

void noteFrameDrawn(int32_t) {}

}  // namespace platform
