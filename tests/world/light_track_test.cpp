// A light carried along its position track: the lit side of a body follows
// the light's samples as the presentation time runs.
#include "world/render_scene.h"

#include <gtest/gtest.h>

namespace {

class LightTrackTest : public RenderTest {
protected:
    // How much brighter the right edge of the square is than its left edge.
    static int rightMinusLeft() { return pixel(screenX(0.6f), 240).r - pixel(screenX(-0.6f), 240).r; }
};

// A white square facing the camera. The light's own position is behind it,
// where it lights nothing; its track runs within one second from in front on
// the left to in front on the right (file order: height third).
TEST_F(LightTrackTest, LitSideFollowsTheLightsSamples) {
    WorldWriter w;
    squareScene(w, {1, 1, 1}, 0.8f);
    w.lightCount(1).newLight().lightEye(at({0, -5, 0})).lightColor({1, 1, 1}).lightIntensity(0.8f);
    w.positionSamples({{30, {0.6f, 0.3f, 0}}, {0, {-0.6f, 0.3f, 0}}});
    World world;
    read(world, w);

    renderAt(world, 2000);  // the first sampling starts the track: its first sample
    EXPECT_LT(rightMinusLeft(), -15) << "lit from the left";
    renderAt(world, 2500);  // halfway: straight in front
    EXPECT_NEAR(rightMinusLeft(), 0, 2) << "lit evenly";
    EXPECT_GT(pixel(320, 240).r, 51 + 30) << "lit from in front, not just the ambient 0.2";
    renderAt(world, 3000);  // the last sample
    EXPECT_GT(rightMinusLeft(), 15) << "lit from the right";
}

}  // namespace
