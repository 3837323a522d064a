// The timeline player: one frame of the presentation from the loaded script.
#pragma once
#include "media/frame_context.h"
#include "script/timeline.h"

#include <cstdint>

// Clears to the timeline's background and walks every event slot in file
// order, acting on each whose window holds the frame's presentation time. The
// form with a time alone plays into the current picture; the one without a
// time plays at the clock's time as well.
void playTimeline(Timeline& timeline, const FrameContext& frame);
void playTimeline(Timeline& timeline, int32_t timeMs);
void playTimeline(Timeline& timeline);

// One frame at timeMs replayed without drawing: every state that a drawn
// frame leaves behind (one-shot events done, the clear colour, colour fades,
// cameras, animation restarts, tracks, shape reveals, seeded pools, the sun's
// turn, console lines) changes exactly as playTimeline changes it.
void advanceTimeline(Timeline& timeline, int32_t timeMs);

// Back to the state the loader leaves, before the first frame: the events
// not done, the clear colour and the script colours as declared, every world
// rewound. The spectacle pools and the sun's turn are the caller's (they
// outlive the script).
void rewindTimeline(Timeline& timeline);
