// Seeking: the presentation at any time without drawing the frames before it.
//
// A frame leaves state behind for the next one (one-shot events done, colour
// fades, the clear colour, cameras, animation restarts, tracks that move one
// key per frame, shape reveals, seeded pools), so what a frame shows depends
// on every frame drawn before it, at the frame rate they were drawn at. A seek
// rewinds the presentation and replays those frames' state changes from 0
// without drawing: the frame drawn next is the one a run from 0 at that frame
// rate draws there. OpenGL's own state also passes from frame to frame (what
// the last drawing enabled or bound stays so), so the frame just before the
// target is drawn, unseen: the target then starts from the state a drawn
// frame hands on.
#pragma once
#include <cstdint>

// Frame i of a run at `framesPerSecond` is drawn at floor(i * 1000 / fps) ms.
int64_t frameTimeMs(int64_t frame, int framesPerSecond);
// The first frame drawn at or after timeMs.
int64_t firstFrameAtOrAfter(int64_t timeMs, int framesPerSecond);

// Rewinds and replays frames 0 to frame - 2, then draws frame - 1 into the
// back buffer; `frame` is the next to draw.
void replayFramesBefore(int64_t frame, int framesPerSecond);
// Replays frames `from` to `to` - 1 of a run that has drawn or replayed the
// frames before `from`.
void replayFrames(int64_t from, int64_t to, int framesPerSecond);
