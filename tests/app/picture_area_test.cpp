/*
 * Checks how a 4:3 picture is fitted into drawables of several shapes, and how sizes composed at
 * 640 x 480 grow with it. The first test looks only at the rectangle fitPicture returns. The
 * second makes such a rectangle the current picture, which pixelScale and scaledLineWidth then
 * work from.
 */
#include "media/display_options.h"
#include "media/picture_area.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int drawableWidth, drawableHeight;
    int x, y, width, height;
};

TEST(PictureArea, TheLargestCentredFourByThreeRectangle) {
    // Fractions are dropped: 1001 x 1001 gives 1001 * 3 / 4 = 750 rows and a margin of 251 / 2 =
    // 125.
    for (Case c : {Case{640, 480, 0, 0, 640, 480}, Case{1920, 1080, 240, 0, 1440, 1080},
                   Case{1280, 1024, 0, 32, 1280, 960}, Case{7680, 4320, 960, 0, 5760, 4320},
                   Case{1001, 1001, 0, 125, 1001, 750}, Case{641, 480, 0, 0, 640, 480}, Case{1, 1, 0, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.drawableWidth) + " x " + std::to_string(c.drawableHeight));
        const PictureArea area = fitPicture(c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(area.drawableWidth, c.drawableWidth);
        EXPECT_EQ(area.drawableHeight, c.drawableHeight);
        EXPECT_EQ(area.x, c.x);
        EXPECT_EQ(area.y, c.y);
        EXPECT_EQ(area.width, c.width);
        EXPECT_EQ(area.height, c.height);
    }
}

// The capture square and the line widths follow the picture's height.
TEST(PictureArea, PixelSizesScaleWithThePicturesHeight) {
    // The current picture outlives the test, so it is put back at the end.
    const PictureArea saved = currentPicture();
    struct Scaled {
        int drawableWidth, drawableHeight;
        float scale;
        int renderTarget;
    };
    // The scale is the picture's height over 480, and the capture square is rounded: 768 / 480 =
    // 1.6, and 256 * 1.6 = 409.6 gives 410.
    for (Scaled s : {Scaled{640, 480, 1.0f, 256}, Scaled{1280, 960, 2.0f, 512}, Scaled{1920, 1080, 2.25f, 576},
                     Scaled{1366, 768, 1.6f, 410}}) {
        SCOPED_TRACE(std::to_string(s.drawableWidth) + " x " + std::to_string(s.drawableHeight));
        setCurrentPicture(fitPicture(s.drawableWidth, s.drawableHeight));
        EXPECT_FLOAT_EQ(pixelScale(), s.scale);
        EXPECT_EQ(renderTargetSize(currentPicture()), s.renderTarget);
    }
    // Line widths grow from the whole pixels drawn at 640 x 480: 2.2 is drawn 2 wide.
    struct Width {
        int drawableHeight;
        float composed, scaled;
    };
    // Rounding comes before scaling, with at least one pixel: 2.2 becomes 2 and then 6 at 1440
    // rows, and 0.3 becomes 1 and then 2 at 960.
    for (Width w : {Width{480, 2.2f, 2.0f}, Width{480, 4.5f, 5.0f}, Width{1440, 2.2f, 6.0f}, Width{1080, 90.0f, 202.5f},
                    Width{960, 0.3f, 2.0f}}) {
        SCOPED_TRACE(std::to_string(w.composed) + " at " + std::to_string(w.drawableHeight) + " rows");
        setCurrentPicture(fitPicture(w.drawableHeight * 4 / 3, w.drawableHeight));
        EXPECT_FLOAT_EQ(scaledLineWidth(w.composed), w.scaled);
    }
    setCurrentPicture(saved);
}

}  // namespace
