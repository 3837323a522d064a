// Where a point in front of the eye lands in the 640 x 480 view under the
// presentation's projection (35 degrees vertical field of view, 4:3).
#pragma once
#include <cmath>

// Pixels per unit of height or width at `distance` in front of the eye.
inline double pixelsPerUnit(double distance) {
    const double halfHeight = distance * std::tan(17.5 * 3.14159265358979 / 180.0);
    return 240.0 / halfHeight;
}

inline int screenColumn(double x, double distance) { return int(std::lround(320.0 + x * pixelsPerUnit(distance))); }
inline int screenRow(double y, double distance) { return int(std::lround(240.0 + y * pixelsPerUnit(distance))); }
