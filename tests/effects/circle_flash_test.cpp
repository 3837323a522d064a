/*
 * Draws the white ring at several distances, measures its radius along the middle row and compares
 * it with the projection of a ring of radius 1 lying 1 + distance from the eye. SetUp's black
 * frame is what the dark checks rely on.
 */
#include "effects/circle_flash.h"
#include "effects/view_geometry.h"
#include "support/gl_test.h"

#include "platform/gl.h"

namespace {

class CircleFlashTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The middle of the white run right of the centre on the middle row, or
    // -1 when the row is dark.
    static double ringRadius() {
        int first = -1, last = -1;
        for (int x = 320; x < 640; ++x) {
            if (pixel(x, 240).r < 255) continue;
            if (first < 0) first = x;
            last = x;
        }
        return first < 0 ? -1.0 : (first + last) / 2.0 - 320.0;
    }
};

TEST_F(CircleFlashTest, RingShrinksAsItMovesAway) {
    for (float distance : {2.0f, 5.0f, 9.0f}) {
        SCOPED_TRACE(distance);
        // Without this the larger ring before it would stay on the row: at distance 5, radii of
        // about 254 and 127 would average to 190.
        glClear(GL_COLOR_BUFFER_BIT);
        drawCircleFlash(distance);
        EXPECT_NEAR(ringRadius(), pixelsPerUnit(1.0 + distance), 3.0);
        EXPECT_TRUE(near(pixel(320, 240), {0, 0, 0}, 0)) << "the ring is hollow";
        EXPECT_TRUE(near(pixel(320 - int(pixelsPerUnit(1.0 + distance)), 240), {255, 255, 255}, 0)) << "left side";
    }
}

TEST_F(CircleFlashTest, NothingAtOrBehindTheEye) {
    // 1 + distance is 0 for the first and -0.5 for the second.
    for (float distance : {-1.0f, -1.5f}) {
        SCOPED_TRACE(distance);
        drawCircleFlash(distance);
        EXPECT_TRUE(near(average(0, 0, 640, 480), {0, 0, 0}, 0));
    }
}

}  // namespace
