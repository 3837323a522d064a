// The loading screen: a disc whose white sector grows clockwise from twelve
// o'clock with the fraction of worlds loaded, shown while the script loads.
#pragma once

// Clears to dark grey, draws the disc 3 units in front of the eye and
// presents the picture at once (the frame loop is not running yet).
void showLoadingProgress(float fraction);
// Draws the disc centred at (x, y, z) in eye coordinates: white up to
// fraction x 6.28 radians, black beyond.
void drawProgressDisc(float fraction, float x, float y, float z);
