/*
 * Converts between frame numbers and milliseconds, and rebuilds a frame's starting state by
 * replaying its predecessors.
 */
#include "app/seek.h"

#include "app/frame_loop.h"
#include "app/startup.h"
#include "script/player.h"
#include "script/timeline.h"

int64_t frameTimeMs(int64_t frame, int framesPerSecond) { return frame * 1000 / framesPerSecond; }

// At 30 frames per second, 33 ms gives 1989 / 1000 = frame 1, drawn at 33; 34 ms gives 2019 / 1000
// = frame 2, drawn at 66.
int64_t firstFrameAtOrAfter(int64_t timeMs, int framesPerSecond) {
    // The smallest i with i * 1000 / fps >= timeMs, in exact integers.
    return (timeMs * framesPerSecond + 999) / 1000;
}

void replayFrames(int64_t from, int64_t to, int framesPerSecond) {
    for (int64_t frame = from; frame < to; ++frame)
        advanceTimeline(timeline, int32_t(frameTimeMs(frame, framesPerSecond)));
}

void replayFramesBefore(int64_t frame, int framesPerSecond) {
    rewindPresentation();
    // Frame 0 has no predecessor to draw; the rewound state is its start.
    if (frame == 0) return;
    replayFrames(0, frame - 1, framesPerSecond);
    drawFrame(int32_t(frameTimeMs(frame - 1, framesPerSecond)));
}
