// Where the shape reveal puts its lines: each shape moved by its own
// translation, and the lines of one shape revealed side by side, the shortest
// line completing the shape.
#include "world/render_scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr Rgb white{255, 255, 255};

// `points` points 0.01 apart from x = -0.5 along the height y.
std::vector<Vec3> horizontalLine(float y, int points) {
    std::vector<Vec3> line;
    for (int k = 0; k < points; ++k) line.push_back({-0.5f + 0.01f * k, y, 0});
    return line;
}

class ShapeLayoutTest : public RenderTest {
protected:
    // (x, y) in the plane z = 0, or the point that a point nearer the camera
    // covers there.
    static bool lineShowsAt(float x, float y) { return bool(near(pixel(screenX(x), screenY(y)), white)); }
};

// Shape 0 is moved within its plane; shape 1 also 1 unit towards the camera
// at distance 3, where it looks 1.5 times as far from the middle.
TEST_F(ShapeLayoutTest, EachShapeIsDrawnAtItsOwnTranslation) {
    const std::vector<Vec3> segment{{-0.2f, 0, 0}, {0.2f, 0, 0}};
    WorldWriter w;
    frontCamera(w);
    w.shapeCount(2);
    w.newShape().shapeTransform(at({0.3f, 0.4f, 0})).lineCount(1).newLine().pointCount(2).points(segment);
    w.newShape().shapeTransform(at({-0.4f, -0.3f, 1.0f})).lineCount(1).newLine().pointCount(2).points(segment);
    World world;
    read(world, w);
    renderAt(world, 1000);  // shape 0 complete: shape 1 is revealed from now on
    renderAt(world, 2000);
    ASSERT_TRUE(world.shapes[1].revealed);

    EXPECT_TRUE(lineShowsAt(0.3f, 0.4f));
    EXPECT_TRUE(lineShowsAt(0.45f, 0.4f));
    EXPECT_FALSE(lineShowsAt(0.0f, 0.0f)) << "nothing where the untranslated segments would lie";
    EXPECT_FALSE(lineShowsAt(0.3f, 0.0f)) << "the translation's y is height, not depth";

    EXPECT_TRUE(lineShowsAt(-0.6f, -0.45f));
    EXPECT_TRUE(lineShowsAt(-0.8f, -0.45f));
    EXPECT_FALSE(lineShowsAt(-0.4f, -0.3f)) << "the depth of the translation counts";
    EXPECT_FALSE(lineShowsAt(-0.15f, 0.15f)) << "shape 1 is not moved by shape 0's translation as well";
}

// Lines of 100, 20 and 100 points at heights 0.3, 0 and -0.3, one point
// every 6 ms from time 0.
TEST_F(ShapeLayoutTest, LinesOfAShapeAreRevealedTogetherUntilTheShortestEnds) {
    WorldWriter w;
    frontCamera(w);
    w.shapeCount(2).newShape().lineCount(3);
    w.newLine().pointCount(100).points(horizontalLine(0.3f, 100));
    w.newLine().pointCount(20).points(horizontalLine(0.0f, 20));
    w.newLine().pointCount(100).points(horizontalLine(-0.3f, 100));
    w.newShape().lineCount(1).newLine().pointCount(100).points(horizontalLine(-0.6f, 100));
    World world;
    read(world, w);

    renderAt(world, 60);  // 10 points of each line: up to x = -0.41
    for (float y : {0.3f, 0.0f, -0.3f}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(lineShowsAt(-0.45f, y));
        EXPECT_FALSE(lineShowsAt(-0.35f, y));
    }

    renderAt(world, 120);  // 20 points: the short line is whole, the shape is not yet complete
    for (float y : {0.3f, 0.0f, -0.3f}) EXPECT_TRUE(lineShowsAt(-0.35f, y)) << y;
    EXPECT_FALSE(lineShowsAt(-0.25f, 0.3f));
    EXPECT_FALSE(lineShowsAt(-0.25f, -0.3f));
    EXPECT_FALSE(world.shapes[0].revealed);

    renderAt(world, 126);  // 21 points asked of the 20-point line: the shape is complete
    EXPECT_TRUE(world.shapes[0].revealed);
    EXPECT_EQ(world.shapes[1].revealStartMs, 126);
    EXPECT_TRUE(lineShowsAt(0.45f, 0.3f)) << "every line whole from then on";
    EXPECT_TRUE(lineShowsAt(0.45f, -0.3f)) << "every line whole from then on";

    renderAt(world, 126 + 60);  // the next shape's first 10 points
    EXPECT_TRUE(lineShowsAt(-0.45f, -0.6f));
    EXPECT_FALSE(lineShowsAt(-0.35f, -0.6f));
}

}  // namespace
