#include "app/entry.h"

#include "app/display_options.h"
#include "app/frame_loop.h"
#include "app/startup.h"
#include "app/window.h"
#include "media/music.h"
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>

int WinMain() {
    std::remove("log.txt");
    if (platform::showStartupBox() == 0) std::exit(0);
    if (!openWindow("helix7", displayOptions.width, displayOptions.height, displayOptions.colourBits,
                    displayOptions.fullscreen))
        return 0;
    loadPresentation();
    startMusic();
    runFrameLoop();
    closeWindow();
    return 0;
}
