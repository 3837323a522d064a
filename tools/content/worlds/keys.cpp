/*
 * Turns motions given as functions of time into key frames and supplies the placements used with
 * them.
 */
#include "keys.h"

#include <cmath>

std::vector<PositionSample> track(double seconds, int step, const std::function<Vec3(double)> &at) {
    int lastFrame = static_cast<int>(seconds * framesPerSecond + 0.5);
    std::vector<PositionSample> samples;
    // step must be positive, or the loop would not end.
    for (int frame = lastFrame; frame >= 0; frame -= step) {
        samples.push_back({frame, at(static_cast<double>(frame) / framesPerSecond)});
        // Adds the start when step misses it: 30 frames by 7 give 30, 23, 16, 9, 2 and then 0.
        if (frame > 0 && frame - step < 0) samples.push_back({0, at(0.0)});
    }
    return samples;
}

Vec3 lightPoint(Vec3 place) { return {place.x, place.z, place.y}; }

Transform placedAt(Vec3 position) {
    Transform transform;
    transform.position = position;
    return transform;
}

Vec3 orbitPoint(double t, double loopSeconds, double radius, double height, double turns, double offset) {
    double a = offset + 2 * double(3.14159265f) * turns * t / loopSeconds;
    return {static_cast<float>(radius * std::sin(a)), static_cast<float>(height), static_cast<float>(radius * std::cos(a))};
}
