// The presentation clock: once per pass, the soundtrack's time becomes the
// presentation time, unless the picture is paused.
#include "media/host.h"
#include "media/music.h"
#include "media/soundtrack_time.h"

namespace {

int32_t presentationTime = 0;  // ms of music played; frozen while paused
bool paused = false;
int32_t frozenTime = 0;   // what presentationTime shows while paused
int32_t pauseOffset = 0;  // set on each resume; see togglePause

SoundtrackTime* soundtrack = nullptr;

int32_t soundtrackNow() { return soundtrack ? soundtrack->now() : 0; }

}  // namespace

void useSoundtrackTime(SoundtrackTime* source) { soundtrack = source; }

int32_t clockTime() { return presentationTime; }
bool clockPaused() { return paused; }

int32_t tickClock() {
    presentationTime = paused ? frozenTime : soundtrackNow();
    return presentationTime;
}

// The music plays on while the picture stands still; on resume the picture
// jumps to where the music is. pauseOffset sums the earlier pauses and only
// the freezing subtracts it, so a later pause freezes that much earlier than
// the music.
void togglePause() {
    if (!paused) {
        host().printToConsole("paused...");
        frozenTime = soundtrackNow() - pauseOffset;
        paused = true;
    } else {
        pauseOffset = soundtrackNow() - frozenTime;
        paused = false;
    }
}

// Moves the music on even while paused; the picture follows on resume.
void seekForward() {
    if (soundtrack) soundtrack->skip(1000);
}
