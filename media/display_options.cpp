/*
 * Holds the shared settings and derives the render target's side from the picture height.
 */
#include "media/display_options.h"

#include <cmath>

DisplayOptions displayOptions;

// A height of 720 with the small target gives 256 * 720 / 480 = 384.
int32_t renderTargetSize(const PictureArea& picture) {
    const int32_t composedSide = displayOptions.smallRenderTarget ? 256 : 512;
    return int32_t(std::lround(double(composedSide) * picture.height / composedHeight));
}
