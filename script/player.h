// The timeline player: one frame of the presentation from the loaded script.
#pragma once
#include "script/timeline.h"

// Clears to the timeline's background and walks every event slot in file
// order, acting on each whose window holds the present time.
void playTimeline(Timeline& timeline);
