// A very wide white ring that the "circleflash" event moves away from the eye.
#pragma once

// The unit ring at 1 + distance in front of the eye, 90 pixels wide (or as
// wide as the implementation allows). Nothing is seen at distance <= -1.
void drawCircleFlash(float distance);
