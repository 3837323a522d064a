// White horizontal lines laid over a world that has just been drawn.
#pragma once

// 101 fine lines 0.04 apart at `alpha` and 10 coarse ones 0.4 apart at half
// of it, at distance 6 where they span the whole view. Blends with whatever
// blend function is in force (the world's, or the blur pass's additive one).
void drawInterlace(float alpha);
