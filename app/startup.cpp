#include "app/startup.h"

#include "app/rehearsal.h"
#include "app/window.h"
#include "effects/background_sun.h"
#include "effects/line_and_circle_pools.h"
#include "media/display_options.h"
#include "media/host.h"
#include "media/presentation_files.h"
#include "media/texture.h"
#include "script/loader.h"
#include "script/player.h"
#include "script/timeline.h"
#include "text/console.h"

void installPlayerHost() { installHost({presentFrame, reportError, printToConsole}); }

bool loadPresentation() {
    // A missing font sheet or light picture leaves its number empty; nothing says so.
    loadJpegTexture(fontTexture, fontSheetFile);
    createRenderTargetTexture(renderTargetTexture, renderTargetSize(currentPicture()));
    loadJpegTexture(lightTexture, lightPictureFile);
    startSpectaclePools();
    if (!reloadPresentation()) return false;
    if (displayOptions.openGlEs2) rehearseShow();
    return true;
}

bool reloadPresentation() {
    lastTextureNumber = firstLoadedTexture - 1;
    return loadScript(timeline, scriptFile).ok();
}

bool reloadPresentationUnseen() {
    loadingFramesShown = false;
    const bool loaded = reloadPresentation();
    loadingFramesShown = true;
    return loaded;
}

// The line pool is seeded once for the whole run; the script seeds the circles.
void startSpectaclePools() {
    restartSpectacleGenerator();
    createLinePool();
    seedLinePool(0.0f, -0.5f, -3.0f);
    createCirclePool();
}

void rewindPresentation() {
    startSpectaclePools();
    resetBackgroundSun();
    rewindTimeline(timeline);
}
