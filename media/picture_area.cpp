/*
 * Fits the 4:3 picture into a drawable and keeps the current one, which both scaling functions
 * read; a fitted area affects them only after setCurrentPicture.
 */
#include "media/picture_area.h"

#include <algorithm>
#include <cmath>

namespace {

PictureArea current;

}  // namespace

const PictureArea& currentPicture() { return current; }
void setCurrentPicture(const PictureArea& picture) { current = picture; }

PictureArea fitPicture(int32_t drawableWidth, int32_t drawableHeight) {
    PictureArea area;
    area.drawableWidth = drawableWidth;
    area.drawableHeight = drawableHeight;
    // In 64 bits: the sizes come from the window system.
    if (int64_t(drawableWidth) * 3 >= int64_t(drawableHeight) * 4) {
        // A 1920 x 1080 drawable gives 1080 * 4 / 3 = 1440 wide, with x = 240.
        area.height = drawableHeight;
        area.width = int32_t(int64_t(drawableHeight) * 4 / 3);
    } else {
        area.width = drawableWidth;
        area.height = int32_t(int64_t(drawableWidth) * 3 / 4);
    }
    // A zero-sized drawable still gets a 1 x 1 picture.
    area.width = std::max(area.width, 1);
    area.height = std::max(area.height, 1);
    area.x = (drawableWidth - area.width) / 2;
    area.y = (drawableHeight - area.height) / 2;
    return area;
}

float pixelScale() { return float(current.height) / float(composedHeight); }

// Rounding comes before scaling: 2.2 at picture height 960 gives 2 * 2 = 4, not 4.4.
float scaledLineWidth(float composedWidth) { return std::max(1.0f, std::round(composedWidth)) * pixelScale(); }
