// The little geometry the renderer needs for lighting.
#pragma once
#include "shared/vec3.h"

float length(const Vec3& v);
// Scales v to unit length; a zero vector stays as it is.
void normalize(Vec3& v);
// (c - a) x (b - a), not normalised.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c);
