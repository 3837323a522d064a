// The line shapes over a world: revealed point by point at the world's pace,
// one shape after another, each line drawn solid and then wide and
// translucent.
#include "world/render_scene.h"

#include <gtest/gtest.h>

#include "platform/gl.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr Rgb white{255, 255, 255};

// Shape i: one line of `points` points, 0.01 apart from x = -0.5 along the
// height y = 0.3 i.
WorldWriter shapesWorld(int shapes, int points) {
    WorldWriter w;
    frontCamera(w);
    w.shapeCount(shapes);
    for (int i = 0; i < shapes; ++i) {
        std::vector<Vec3> line;
        for (int k = 0; k < points; ++k) line.push_back({-0.5f + 0.01f * k, 0.3f * i, 0});
        w.newShape().lineCount(1).newLine().pointCount(points).points(line);
    }
    return w;
}

class ShapeRevealTest : public RenderTest {
protected:
    static bool lineShowsAt(float x, float y) { return bool(near(pixel(screenX(x), screenY(y)), white)); }
};

TEST_F(ShapeRevealTest, RevealsOnePointPerStepThenTheNextShape) {
    World world;
    read(world, shapesWorld(2, 100));
    world.shapes[0].revealStartMs = 10000;

    renderAt(world, 10005);  // no point yet
    EXPECT_FALSE(lineShowsAt(-0.45f, 0));

    renderAt(world, 10300);  // 50 points: up to x = -0.01
    EXPECT_TRUE(lineShowsAt(-0.25f, 0));
    EXPECT_FALSE(lineShowsAt(0.25f, 0));

    renderAt(world, 10605);  // 100 points: all of them, not yet complete
    EXPECT_TRUE(lineShowsAt(0.45f, 0));
    EXPECT_FALSE(world.shapes[0].revealed);
    EXPECT_EQ(world.visibleShapeCount, 1);

    renderAt(world, 10606);  // 101 points asked for: complete
    EXPECT_TRUE(world.shapes[0].revealed);
    EXPECT_EQ(world.visibleShapeCount, 2);
    EXPECT_EQ(world.shapes[1].revealStartMs, 10606);
    EXPECT_FALSE(lineShowsAt(-0.45f, 0.3f)) << "the next shape is drawn from the next frame on";

    renderAt(world, 10606 + 6 * 20);  // the second shape's 20 points
    EXPECT_TRUE(lineShowsAt(-0.45f, 0.3f));
    EXPECT_FALSE(lineShowsAt(-0.25f, 0.3f));
    EXPECT_TRUE(lineShowsAt(0.45f, 0));
}

TEST_F(ShapeRevealTest, RevealedShapesStayRevealed) {
    World world;
    read(world, shapesWorld(1, 100));
    renderAt(world, 700);
    ASSERT_TRUE(world.shapes[0].revealed);
    world.resetAnimation(0);
    renderAt(world, 0);
    EXPECT_TRUE(world.shapes[0].revealed);
    EXPECT_TRUE(lineShowsAt(0.45f, 0));
}

// The last shape's completion counts one past the shapes; the next call
// brings the count back.
struct PaceCase {
    const char* name;
    int32_t tagStepMs;
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class NoPaceTest : public ShapeRevealTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(NoPaceTest, RevealsEachShapeAtOnce) {
    World world;
    read(world, shapesWorld(3, 100));
    world.tagStepMs = GetParam().tagStepMs;
    for (int frame = 0; frame < 3; ++frame) {
        renderAt(world, 100 + frame);
        EXPECT_TRUE(world.shapes[frame].revealed);
        EXPECT_EQ(world.visibleShapeCount, frame + 2);
        EXPECT_TRUE(lineShowsAt(0.45f, 0.3f * frame)) << "shape " << frame << " whole at once";
    }
    renderAt(world, 200);
    EXPECT_EQ(world.visibleShapeCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Paces, NoPaceTest, ::testing::Values(PaceCase{"Zero", 0}, PaceCase{"Negative", -6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeRevealTest, ShapeWithoutLinesHoldsBackTheShapesAfterIt) {
    WorldWriter w = shapesWorld(0, 0);
    w.shapeCount(2).newShape().newShape().lineCount(1).newLine().pointCount(2).points({{-0.5f, 0, 0}, {0.5f, 0, 0}});
    World world;
    read(world, w);
    world.shapes[1].revealStartMs = 0;
    for (int32_t t : {0, 1000, 100000}) renderAt(world, t);
    EXPECT_EQ(world.visibleShapeCount, 1);
    EXPECT_FALSE(world.shapes[0].revealed);
    EXPECT_FALSE(lineShowsAt(0, 0));
}

TEST_F(ShapeRevealTest, LineWithoutPointsCompletesAtTheFirstStep) {
    World world;
    read(world, shapesWorld(1, 0));
    renderAt(world, 5);
    EXPECT_FALSE(world.shapes[0].revealed);
    renderAt(world, 6);
    EXPECT_TRUE(world.shapes[0].revealed);
}

// Two passes 4.5 wide in the tag colour, then one 6 wide at alpha 0.4: the
// rows that only the wide pass covers blend the colour over the picture.
TEST_F(ShapeRevealTest, LinesAreSolidInTheTagColourWithATranslucentSeam) {
    World world;
    read(world, shapesWorld(1, 100));
    world.tagColor = {1, 0, 0};
    renderAt(world, 1000);
    const Rgb solid{255, 0, 0}, seam{118, 31, 46};  // 0.4 red over 0.6 background
    int solidRows = 0, seamRows = 0, otherRows = 0;
    for (int y = 230; y <= 250; ++y) {
        Rgb p = pixel(320, y);
        if (near(p, solid)) ++solidRows;
        else if (near(p, seam)) ++seamRows;
        else if (!near(p, background)) ++otherRows;
    }
    EXPECT_TRUE(solidRows == 4 || solidRows == 5) << solidRows;
    EXPECT_EQ(solidRows + seamRows, 6);
    EXPECT_EQ(otherRows, 0);
}

}  // namespace
