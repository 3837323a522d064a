// The timeline player: one frame of the presentation from the loaded script.
#pragma once
#include "script/timeline.h"

#include <cstdint>

// Clears to the timeline's background and walks every event slot in file
// order, acting on each whose window holds the presentation time timeMs. The
// form without a time plays at the clock's presentationTime.
void playTimeline(Timeline& timeline, int32_t timeMs);
void playTimeline(Timeline& timeline);
