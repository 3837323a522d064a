// A very wide white ring that the "circleflash" event moves away from the eye.
#pragma once

// The unit ring at 1 + distance in front of the eye, 90 pixels of the
// 640 x 480 frame wide, drawn in narrower bands where the implementation's
// lines stop short of that. Nothing is seen at distance <= -1.
void drawCircleFlash(float distance);
