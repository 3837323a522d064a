// The soundtrack and the presentation clock: the music's play position is the
// time against which everything is drawn.
#pragma once
#include "shared/clock.h"

#include <cstdint>

namespace platform {
struct SoundStream;
}


// Loads "data/1.mp3" and plays it; 0 when it plays, 1 after printing why not.
// Without music the clock runs on the system timer from then on.
int startMusic();
// Sets presentationTime for this pass of the frame loop and returns it.
int32_t tickClock();
void togglePause();
void seekForward();
const char* soundErrorText(int code);

// Called on the audio thread at the end of the soundtrack: says so on standard
// output and plays the stream again from its start.
signed char onStreamEnd(platform::SoundStream* stream, void* buffer, int length, int userData);

// The position the clock follows, in ms: the music's as it is heard, or the
// system timer's when the music could not start; 0 before startMusic.
int32_t musicTime();
void setMusicTime(int32_t milliseconds);
