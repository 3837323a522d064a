// A slowly turning sunburst of wedges in two alternating colours that fills
// the view, behind everything drawn after it.
#pragma once
#include "shared/vec3.h"

// Degrees; grows by 0.09 at every drawBackgroundSun and is never reset.
extern float sunAngle;

// 32 wedges, the first in colorB, then colorA, colorB, ...; each wedge's
// centre has its colour scaled by `factor`, its rim the full colour.
void drawBackgroundSun(Vec3 colorA, Vec3 colorB, float factor);
