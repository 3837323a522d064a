#include "tools/h7/common/offscreen.h"

#include "app/window.h"
#include "media/display_options.h"

#include <cstdlib>

bool openOffscreenContext() {
    // Must be set before SDL's video subsystem starts; it reads the variable once.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    displayOptions.fullscreen = false;
    return openWindow(describeWindow("h7", platform::Coverage::window));
}
