#include "effects/color_screen.h"
#include "effects/view_geometry.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <cmath>

namespace {

class ColorScreenTest : public GlTest {
protected:
    // A frame of (0.5, 0.8, 0.2) with texturing as given.
    static void prepareFrame(bool texturing) {
        glClearColor(0.5f, 0.8f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (texturing)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
    }
};

// The gradient's blue rises from 0.2 at the quad's foot to 0.3 at its head;
// the quad starts 0.416 below the middle at distance 1 and is 0.83 high.
int gradientBlue(int row) {
    double y = (row + 0.5 - 240.0) / pixelsPerUnit(1.0);
    return int(std::lround(255.0 * (0.2 + 0.1 * (y + 0.416) / 0.83)));
}

TEST_F(ColorScreenTest, SquaresTheFrameAndAddsDarkBlue) {
    prepareFrame(false);
    drawColorScreen(1.0f, 1.0f, 1.0f, 1.0f);
    const int squaredRed = 64, squaredGreen = 163, squaredBlue = 10;
    for (int y : {2, 240, 477}) {
        for (int x : {2, 320, 637}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            Rgb p = pixel(x, y);
            EXPECT_NEAR(p.r, squaredRed, 1);
            EXPECT_NEAR(p.b, squaredBlue + gradientBlue(y), 2);
            EXPECT_GE(p.g, squaredGreen);
        }
    }
    // Green comes in from the right, strongest at the top.
    EXPECT_NEAR(pixel(2, 2).g, squaredGreen + 5, 3);
    EXPECT_NEAR(pixel(637, 477).g, squaredGreen + 44, 4);
}

TEST_F(ColorScreenTest, LeavesBlendingOnAndTexturingAsItWas) {
    for (bool texturing : {false, true}) {
        SCOPED_TRACE(texturing);
        prepareFrame(texturing);
        glDisable(GL_BLEND);
        drawColorScreen(0.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_2D)), texturing);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLint source, destination;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(source, GL_SRC_ALPHA);
        EXPECT_EQ(destination, GL_DST_COLOR);
    }
}

}  // namespace
