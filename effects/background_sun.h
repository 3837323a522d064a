// A slowly turning sunburst of wedges in two alternating colours that fills
// the view, behind everything drawn after it.
#pragma once
#include "shared/vec3.h"

// Degrees; grows by 0.09 at every drawBackgroundSun, from 0 at the start of
// a run: the turn depends on how many frames drew the sun before.
extern float sunAngle;

// 32 wedges, the first in colorB, then colorA, colorB, ...; each wedge's
// centre has its colour scaled by `factor`, its rim the full colour. Turns
// the sun on first.
void drawBackgroundSun(Vec3 colorA, Vec3 colorB, float factor);
// The turn of one drawing without the drawing: a frame replayed by a seek.
void turnBackgroundSun();
// Back to the angle a run starts with.
void resetBackgroundSun();
