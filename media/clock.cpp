// The presentation clock: once per pass, the music position as heard becomes
// presentationTime, unless the picture is paused.
#include "media/clock_follower.h"
#include "media/music.h"
#include "shared/console_print.h"

#include <chrono>
#include <cmath>

int32_t presentationTime = 0;
bool paused = false;

namespace {

int32_t frozenTime = 0;   // what presentationTime shows while paused
int32_t pauseOffset = 0;  // set on each resume; see togglePause

ClockFollower follower;

int32_t heardTime() {
    const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return int32_t(std::floor(follower.follow(musicTime(), now)));
}

}  // namespace

int32_t tickClock() {
    presentationTime = paused ? frozenTime : heardTime();
    return presentationTime;
}

// The music plays on while the picture stands still; on resume the picture
// jumps to where the music is. pauseOffset sums the earlier pauses and only
// the freezing subtracts it, so a later pause freezes that much earlier than
// the music.
void togglePause() {
    if (!paused) {
        printToConsole("paused...");
        frozenTime = heardTime() - pauseOffset;
        paused = true;
    } else {
        pauseOffset = heardTime() - frozenTime;
        paused = false;
    }
}

// Moves the music on even while paused; the picture follows on resume.
void seekForward() { setMusicTime(musicTime() + 1000); }
