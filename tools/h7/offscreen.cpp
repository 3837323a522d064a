#include "tools/h7/offscreen.h"

#include "shared/display_options.h"
#include "app/window.h"

#include <cstdlib>

bool openOffscreenContext() {
    // Must be set before SDL's video subsystem starts; it reads the variable once.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    displayOptions.fullscreen = false;
    return openWindow(describeWindow("h7", platform::Coverage::window));
}
