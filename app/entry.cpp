#include "app/entry.h"

#include "shared/display_options.h"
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
    // Every end after the window exists goes through closeWindow, which gives
    // the display its mode back.
    if (!loadPresentation()) {
        closeWindow();
        return 1;
    }
    startMusic();
    runFrameLoop();
    closeWindow();
    return 0;
}
