// Position tracks and placements for the worlds' moving nodes.
#pragma once

#include <functional>
#include <vector>

#include "world/node.h"

// The player counts key frames at 30 per second.
constexpr int framesPerSecond = 30;

// Samples `at(seconds)` every `step` frames from 0 to `seconds` (both ends included), as the
// file stores them: last frame first.
std::vector<PositionSample> track(double seconds, int step, const std::function<Vec3(double)> &at);

// The player gives a light's stored (x, y, z) to OpenGL as (x, z, y): store lights through
// this so that they shine from `place`.
Vec3 lightPoint(Vec3 place);

// A pose without rotation.
Transform placedAt(Vec3 position);

// The point at `t` seconds on a circle about the y axis at `height`, starting at angle
// `offset` (x = sin, z = cos) and going round `turns` times in `loopSeconds`.
Vec3 orbitPoint(double t, double loopSeconds, double radius, double height, double turns, double offset);
