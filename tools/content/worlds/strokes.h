// Line drawings for the worlds' shapes: stroke letters and curves as point lists. The player
// reveals a shape's lines point by point, all lines of a shape at once, and counts the shape
// done when its first line runs out of points; so every line of a shape gets the same number
// of points, spread evenly along its length.
#pragma once

#include <functional>
#include <vector>

#include "shared/vec3.h"

using Polyline = std::vector<Vec3>;

// The same path with `count` points evenly spaced along its length.
Polyline resample(const Polyline &path, int count);

// The strokes of one title letter (H, E, L, I, X or 7) in the x-y plane, `height` tall and
// 0.6 × `height` wide, its lower-left corner at `origin`; each stroke has `points` points.
std::vector<Polyline> letterStrokes(char letter, Vec3 origin, float height, int points);

// `points` points of the curve `at(s)` for s from 0 to 1.
Polyline curve(int points, const std::function<Vec3(float)> &at);
