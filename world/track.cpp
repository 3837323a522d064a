// Position playback of a node against the presentation clock. Key frames
// count 30 per second, whatever the world's own frame rate.
#include "world/node.h"

namespace {

constexpr float secondsPerKeyFrame = 0.033333335f;
constexpr float secondsPerMillisecond = 0.001f;

}  // namespace

// Interpolates on the current key segment without clamping and moves on by at
// most one key per call, so after a jump of the clock the position is
// extrapolated along the segment until the keys have caught up.
void Node::samplePosition(int32_t t) {
    if (restartPending) {
        currentPositionKey = 0;
        track.startTimeMs = t;
        restartPending = false;
    }
    if (finished) return;
    int32_t n = track.positionSampleCount;
    if (n <= 0) return;
    if (n == 1) {
        // Nothing to move between: the only key holds.
        transform.position = track.positionSamples[0].position;
        return;
    }
    const PositionSample& a = track.positionSamples[currentPositionKey];
    const PositionSample& b = track.positionSamples[currentPositionKey + 1];
    double tA = a.frame * double(secondsPerKeyFrame);
    double tB = b.frame * double(secondsPerKeyFrame);
    double e = double(int64_t(t) - track.startTimeMs) * double(secondsPerMillisecond);
    // Two keys on the same frame: the second one applies at once.
    double u = tB != tA ? (e - tA) / (tB - tA) : 1.0;
    transform.position = {float(a.position.x + (double(b.position.x) - a.position.x) * u),
                          float(a.position.y + (double(b.position.y) - a.position.y) * u),
                          float(a.position.z + (double(b.position.z) - a.position.z) * u)};
    if (e > tB) ++currentPositionKey;
    if (currentPositionKey > n - 2) {
        currentPositionKey = 0;
        finished = true;
    }
}

void Node::restart() {
    finished = false;
    restartPending = true;
}
