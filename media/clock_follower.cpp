/*
 * Each call predicts the time from the steady timer, then corrects it towards the source within
 * limits.
 */
#include "media/clock_follower.h"

#include <algorithm>

double ClockFollower::follow(double source, double now) {
    const double elapsed = std::max(0.0, now - lastNow);
    const double predicted = time + elapsed;
    const double difference = source - predicted;
    const bool jumped = difference > jumpMs;
    lastNow = now;
    if (!started || jumped) {
        started = true;
        time = source;
        return time;
    }
    // With 10 ms elapsed and the source 50 ms ahead, pull is 2, so time moves 12 ms.
    const double pull = difference * std::min(1.0, elapsed / pullMs);
    const double pulled = predicted + std::max(pull, -elapsed);
    time = std::max(time, std::min(pulled, source + leadMs));
    return time;
}
