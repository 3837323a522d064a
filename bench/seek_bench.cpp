// Seeking in the sample presentation as h7 preview seeks: the state at each
// target rebuilt by replaying every frame before it at 60 fps without drawing
// (the last of them drawn unseen), then the target frame drawn and read back.
// Goal: every seek under 0.3 s.
//
// Two rounds over the same targets: in the first, a frame may be the first to
// use a combination of OpenGL state, which Mesa's llvmpipe compiles then (a
// cost of the first drawing, not of the seek); the second shows the seek.
//
//   build/bench/seek_bench [DIR]     (default: the repository's root)
#include "app/frame_loop.h"
#include "app/seek.h"
#include "app/startup.h"
#include "app/window.h"
#include "tools/h7/common/offscreen.h"

#include "platform/gl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int framesPerSecond = 60;
constexpr double goalSeconds = 0.3;
constexpr int targetsMs[] = {0, 15000, 30000, 60000, 90000, 120000, 150000, 180000, 186000};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One seek: replay, then the frame drawn and finished. The slowest total.
double seekRound(const char* title) {
    std::printf("%s\n", title);
    double slowest = 0.0;
    for (int targetMs : targetsMs) {
        const auto start = Clock::now();
        const int64_t frame = firstFrameAtOrAfter(targetMs, framesPerSecond);
        replayFramesBefore(frame, framesPerSecond);
        const double replay = secondsSince(start);
        drawFrame(int32_t(frameTimeMs(frame, framesPerSecond)));
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the drawing
        const double total = secondsSince(start);
        slowest = std::max(slowest, total);
        std::printf("  to %6d ms: %5lld frames replayed in %.3f s, the target drawn: %.3f s in all\n", targetMs,
                    (long long)frame, replay, total);
    }
    return slowest;
}

}  // namespace

int main(int argc, char** argv) {
    const char* directory = argc > 1 ? argv[1] : HELIX7_SOURCE_DIR;
    if (chdir(directory) != 0 || !openOffscreenContext()) return 1;
    if (!loadPresentation()) return 1;
    std::printf("seeks in %s at %d fps\n", directory, framesPerSecond);
    seekRound("first round (first drawings compile their state on llvmpipe):");
    const double slowest = seekRound("second round:");
    std::printf("slowest seek of the second round %.3f s (goal under %.1f s): %s\n", slowest, goalSeconds,
                slowest < goalSeconds ? "met" : "NOT MET");
    closeWindow();
    return slowest < goalSeconds ? 0 : 1;
}
