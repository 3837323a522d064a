// The soundtrack and the presentation clock: the music's play position is the
// time against which everything is drawn.
#pragma once
#include <cstdint>

extern int32_t presentationTime;  // ms of music played; frozen while paused
extern bool paused;

// Loads "data/1.mp3" and plays it; 0 when it plays, 1 after printing why not.
int startMusic();
// Sets presentationTime for this pass of the frame loop and returns it.
int32_t tickClock();
void togglePause();
void seekForward();
const char* soundErrorText(int code);
