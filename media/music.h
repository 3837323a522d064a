// The soundtrack and the presentation clock: how far the music has played is
// the time against which everything is drawn.
#pragma once
#include "media/clock.h"
#include "platform/load_result.h"

#include <cstdint>

namespace platform {
struct SoundStream;
}

// Loads "data/1.mp3", plays it, and makes the music as heard the clock's time
// (media/soundtrack_time.h); when it cannot play, the failure after the
// player's lines saying why. Without music the clock runs on the system timer
// from then on.
LoadResult startMusic();
// Sets the presentation time for this pass of the frame loop and returns it.
int32_t tickClock();
void togglePause();
void seekForward();

// Called at the end of the soundtrack: says so on standard output and plays
// the stream again from its start, as the next loop of the music.
signed char onStreamEnd(platform::SoundStream* stream, void* buffer, int length, int userData);

// Where the music is, in ms counted on across its loops: as it is heard, or
// the system timer's when the music could not start; 0 before startMusic. The
// clock follows it smoothed (media/clock_follower.h).
int32_t musicTime();
