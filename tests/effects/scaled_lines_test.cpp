// Line widths are pixels of the 640 x 480 frame: drawn at two and three times
// that size and box-filtered down, each line effect shows what it shows at
// 640 x 480, the flash ring too where it is wider than llvmpipe's lines go.
#include "effects/circle_flash.h"
#include "effects/interlace.h"
#include "effects/line_and_circle_pools.h"
#include "support/gl_test.h"
#include "support/scaled_picture.h"

#include "platform/gl.h"

#include <functional>

namespace {

class ScaledLinesTest : public SizedGlTest {
protected:
    // The effect drawn over black at width x height, the whole frame read back.
    static RgbPicture render(const std::function<void()>& draw, int width, int height) {
        renderAtSize(width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        draw();
        return {width, height, readRgb(width, height)};
    }
};

struct Effect {
    const char* name;
    std::function<void()> draw;
};

TEST_F(ScaledLinesTest, EveryLineEffectKeepsItsLook) {
    // Only a pool's first seeding counts, so both sizes draw the same elements.
    seedLinePool(0.0f, -0.5f, -3.0f);
    seedCirclePool(-0.1f, -0.6f, -3.0f);
    const Effect effects[] = {
        {"spectacle lines", [] { drawLinePool(20000, 40, 1.0f, 1.0f, 0.0f, 1.0f); }},
        {"spectacle circles", [] { drawCirclePool(20000, 20, 0.0f, 1.0f, 1.0f, 1.0f); }},
        {"interlace", [] { drawInterlace(0.8f); }},
        {"circle flash", [] { drawCircleFlash(1.25f); }},
    };
    for (const Effect& effect : effects) {
        const RgbPicture composed = render(effect.draw, 640, 480);
        for (int factor : {2, 3}) {
            SCOPED_TRACE(std::string(effect.name) + " at " + std::to_string(factor) + " times");
            const RgbPicture large = render(effect.draw, 640 * factor, 480 * factor);
            const PictureDifference difference =
                comparePictures(boxFilterDown(large, 0, 0, 640, 480, factor), composed);
            EXPECT_LT(difference.meanBlockDifference, 4.0) << describe(difference);
            EXPECT_LT(difference.largestBlockDifference, 40.0) << describe(difference);
        }
    }
}

// The ring's band across the middle row, in pixels: 90 of the 640 x 480
// frame, 270 at three times, beyond the 255 that llvmpipe draws in one line.
TEST_F(ScaledLinesTest, TheFlashRingIsNinetyPixelsOfTheComposedFrameWide) {
    for (int factor : {1, 3}) {
        SCOPED_TRACE(factor);
        const int width = 640 * factor, height = 480 * factor;
        const RgbPicture frame = render([] { drawCircleFlash(3.0f); }, width, height);
        int whiteRun = 0;
        const size_t middleRow = size_t(height / 2) * size_t(width);
        for (int x = width / 2; x < width; ++x) whiteRun += frame.rgb[(middleRow + size_t(x)) * 3] == 255;
        EXPECT_NEAR(whiteRun, 90 * factor, 1.5 * factor);
    }
}

}  // namespace
