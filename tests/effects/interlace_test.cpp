#include "effects/interlace.h"
#include "effects/view_geometry.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <algorithm>
#include <vector>

namespace {

class InterlaceTest : public GlTest {
protected:
    // A grey frame as a world leaves it: blending with the given destination
    // factor over source alpha.
    static void prepareFrame(GLenum blendDestination) {
        glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, blendDestination);
    }

    static std::vector<int> column(int x) {
        std::vector<int> reds;
        for (int y = 0; y < 480; ++y) reds.push_back(pixel(x, y).r);
        return reds;
    }
};

TEST_F(InterlaceTest, HorizontalLinesEveryFourHundredths) {
    prepareFrame(GL_ONE_MINUS_SRC_ALPHA);
    drawInterlace(1.0f);
    for (int x : {40, 320, 600}) {
        SCOPED_TRACE(x);
        std::vector<int> reds = column(x);
        std::vector<double> centres;
        int runStart = -1;
        for (int y = 0; y <= 480; ++y) {
            bool bright = y < 480 && reds[y] == 255;
            if (bright && runStart < 0) runStart = y;
            if (!bright && runStart >= 0) {
                centres.push_back((runStart + y - 1) / 2.0);
                runStart = -1;
            }
        }
        // The view is about 3.78 units high at distance 6: 94 or 95 lines.
        ASSERT_GE(centres.size(), 93u);
        EXPECT_LE(centres.size(), 96u);
        double spacing = (centres.back() - centres.front()) / double(centres.size() - 1);
        EXPECT_NEAR(spacing, 0.04 * pixelsPerUnit(6.0), 0.05);
        EXPECT_EQ(*std::min_element(reds.begin(), reds.end()), 102) << "the frame shows between the lines";
    }
}

// The lines blend with the function in force: over the world's (source
// alpha, one minus source alpha) or added after a blur pass.
TEST_F(InterlaceTest, BlendsWithTheFunctionInForce) {
    struct Case {
        GLenum destination;
        float alpha;
        int fineLine;
    };
    // The fine line at y = 0 lies on the middle row; the nearest coarse line
    // is 0.04 above it.
    for (Case c : {Case{GL_ONE_MINUS_SRC_ALPHA, 0.5f, 179}, Case{GL_ONE, 0.5f, 230}, Case{GL_ONE_MINUS_SRC_ALPHA, 0.0f, 102}}) {
        SCOPED_TRACE(testing::Message() << c.destination << " " << c.alpha);
        prepareFrame(c.destination);
        drawInterlace(c.alpha);
        std::vector<int> reds = column(320);
        int brightest = *std::max_element(reds.begin() + 237, reds.begin() + 243);
        EXPECT_NEAR(brightest, c.fineLine, 2);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        GLint destination;
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(GLenum(destination), c.destination);
    }
}

}  // namespace
