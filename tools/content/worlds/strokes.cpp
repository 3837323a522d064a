/*
 * Builds polylines for line drawings. Letters start as a few corner points in a unit-high box, are
 * scaled and moved to their origin, and then pass through resample stroke by stroke; curves are
 * sampled straight from a function, evenly in its parameter rather than in length.
 */
#include "strokes.h"

#include <cmath>

// Measures the running length at each path point, then interpolates at equal steps of the total.
// Path and count must both be at least 2. An L of height 1 has lengths 0, 1 and 1.55; with count 3
// the middle target is 0.775, on the upright, so corners need not be hit.
Polyline resample(const Polyline &path, int count) {
    std::vector<float> along(path.size(), 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i) {
        Vec3 a = path[i - 1], b = path[i];
        along[i] = along[i - 1] + std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    }
    Polyline result;
    // Targets only grow, so the segment never has to move back.
    std::size_t segment = 1;
    for (int k = 0; k < count; ++k) {
        float target = along.back() * k / (count - 1);
        while (segment + 1 < path.size() && along[segment] < target) ++segment;
        float length = along[segment] - along[segment - 1];
        // Repeated points give a zero length, which must not be divided by.
        float t = length > 0.0f ? (target - along[segment - 1]) / length : 0.0f;
        Vec3 a = path[segment - 1], b = path[segment];
        result.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
    }
    return result;
}

std::vector<Polyline> letterStrokes(char letter, Vec3 origin, float height, int points) {
    using Strokes = std::vector<std::vector<std::pair<float, float>>>;
    Strokes strokes;
    switch (letter) {
        case 'H': strokes = {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0.6f, 1}}, {{0, 0.5f}, {0.6f, 0.5f}}}; break;
        case 'E': strokes = {{{0.6f, 1}, {0, 1}, {0, 0}, {0.6f, 0}}, {{0, 0.5f}, {0.45f, 0.5f}}}; break;
        case 'L': strokes = {{{0, 1}, {0, 0}, {0.55f, 0}}}; break;
        case 'I': strokes = {{{0.3f, 0}, {0.3f, 1}}, {{0.1f, 1}, {0.5f, 1}}, {{0.1f, 0}, {0.5f, 0}}}; break;
        case 'X': strokes = {{{0, 0}, {0.6f, 1}}, {{0, 1}, {0.6f, 0}}}; break;
        case '7': strokes = {{{0, 1}, {0.6f, 1}, {0.2f, 0}}}; break;
        // Other characters give an empty list.
        default: break;
    }
    std::vector<Polyline> lines;
    for (const auto &stroke : strokes) {
        Polyline path;
        for (auto [x, y] : stroke) path.push_back({origin.x + x * height, origin.y + y * height, origin.z});
        lines.push_back(resample(path, points));
    }
    return lines;
}

Polyline curve(int points, const std::function<Vec3(float)> &at) {
    Polyline line;
    // Dividing by points - 1 makes the last s exactly 1, so points must be at least 2.
    for (int i = 0; i < points; ++i) line.push_back(at(static_cast<float>(i) / (points - 1)));
    return line;
}
