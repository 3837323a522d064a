#include "media/clock_follower.h"

#include <algorithm>
#include <cmath>

double ClockFollower::follow(double source, double now) {
    const double elapsed = std::max(0.0, now - lastNow);
    lastNow = now;
    const double predicted = time + elapsed;
    const double difference = source - predicted;
    if (!started || std::abs(difference) > jumpMs) {
        started = true;
        time = source;
        return time;
    }
    // At most half a step slower than the timer, so the clock never runs backwards.
    const double pull = difference * std::min(1.0, elapsed / pullMs);
    time = predicted + std::max(pull, -0.5 * elapsed);
    return time;
}
