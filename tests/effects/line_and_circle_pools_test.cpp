/*
 * Checks the line and circle pools in two stages: first that seeding gives the base points
 * predicted by a second copy of the generator, then how elements at known points are drawn. Both
 * pools draw from one random sequence, so the order of seeding decides every point. The drawing
 * tests skip seeding: SetUp creates the pools anew and each test writes the bases it needs
 * straight into the shared arrays.
 */
#include "effects/line_and_circle_pools.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <algorithm>
#include <cstdint>

namespace {

// The pools' generator written out from its definition: state 1, then
// state * 214013 + 2531011 modulo 2^32, yielding bits 16 to 30.
struct Generator {
    uint32_t state = 1;
    int next() {
        // Unsigned arithmetic gives the modulo 2^32 by wrapping. The first state is 214013 +
        // 2531011 = 2745024, and its upper bits give 41.
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 32767u);
    }
};

// Predicts one base point, using up draws in the order x, y, z. A coordinate that comes out as
// exactly 0 is drawn again, so a point can take more than three draws and shift all later ones.
// With x = 0 and spread 9, a remainder of 0 is redrawn, leaving 0.1 to 0.8; with y = -0.5 it is a
// remainder of 5.
Vec3 expectedBase(Generator& generator, int spread, float x, float y) {
    Vec3 base;
    while (base.x == 0.0f) base.x = x + 0.1f * float(generator.next() % spread);
    while (base.y == 0.0f) base.y = y + 0.1f * float(generator.next() % spread);
    // z takes a single draw and lies between -3.0 and -2.1, whatever third argument the seeding
    // was given.
    base.z = 0.1f * float(generator.next() % 10) - 3.0f;
    return base;
}

// Runs first in this file: the generator must not have been drawn from yet.
TEST(SpectacleSeeding, BasePointsFollowTheGenerator) {
    Generator generator;
    EXPECT_EQ(generator.next(), 41);
    EXPECT_EQ(generator.next(), 18467);

    // Lines are seeded before circles, and the prediction below must follow the same order.
    createLinePool();
    seedLinePool(0.0f, -0.5f, -3.0f);
    createCirclePool();
    seedCirclePool(-1.0f, 0.2f, 7.0f);

    // 41 % 9 = 5, 18467 % 9 = 8, 6334 % 10 = 4; 29358 % 9 = 0 gives y itself.
    const Vec3 firstLines[] = {{0.5f, 0.3f, -2.6f}, {0.4f, 0.3f, -2.6f}, {0.3f, -0.5f, -2.8f}, {0.2f, 0.3f, -2.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(linePool[i].base.x, firstLines[i].x) << i;
        EXPECT_FLOAT_EQ(linePool[i].base.y, firstLines[i].y) << i;
        EXPECT_FLOAT_EQ(linePool[i].base.z, firstLines[i].z) << i;
    }

    // A fresh generator, as the checks above have already taken two draws from the first. It runs
    // on through both loops without a restart, because the circles continue where the lines
    // stopped.
    Generator independent;
    for (int i = 0; i < spectaclePoolSize; ++i) {
        Vec3 line = expectedBase(independent, 9, 0.0f, -0.5f);
        // Exact comparison works because expectedBase repeats the same float operations; the
        // decimal literals above need EXPECT_FLOAT_EQ.
        EXPECT_EQ(linePool[i].base.x, line.x) << i;
        EXPECT_EQ(linePool[i].base.y, line.y) << i;
        EXPECT_EQ(linePool[i].base.z, line.z) << i;
        EXPECT_GE(line.x, 0.1f);
        EXPECT_LE(line.x, 0.8f + 1e-6f);
    }
    for (int i = 0; i < spectaclePoolSize; ++i) {
        Vec3 circle = expectedBase(independent, 3, -1.0f, 0.2f);
        EXPECT_EQ(circlePool[i].base.x, circle.x) << i;
        EXPECT_EQ(circlePool[i].base.y, circle.y) << i;
        EXPECT_EQ(circlePool[i].base.z, circle.z) << i;
    }

    // Only the first seeding of a pool counts.
    const Vec3 circleBefore = circlePool[7].base;
    const Vec3 lineBefore = linePool[7].base;
    // Seeding from 2 would give every x a value of at least 2, far from the present ones, so a
    // second seeding would show.
    seedCirclePool(2.0f, 2.0f, 2.0f);
    seedLinePool(2.0f, 2.0f, 2.0f);
    EXPECT_EQ(circlePool[7].base.x, circleBefore.x);
    EXPECT_EQ(circlePool[7].base.y, circleBefore.y);
    EXPECT_EQ(linePool[7].base.x, lineBefore.x);
    EXPECT_EQ(linePool[7].base.z, lineBefore.z);
}

// One element based at (0.5, -0.5, -3): at time 0 its point is (0.5, 0.45,
// -2.6), on screen 132 pixels above the middle and 146 right of it.
constexpr Vec3 knownBase{0.5f, -0.5f, -3.0f};
// Rows count upwards from the bottom, so these are 240 + 132 and 320 + 146. At depth 2.6 a unit
// covers about 293 pixels: 0.45 * 293 = 132.
constexpr int elementRow = 372;
constexpr int elementColumn = 466;

class SpectacleTest : public GlTest {
protected:
    // Creating the pools again drops bases written by earlier tests. Texturing is off so that the
    // colours read back are those passed in.
    void SetUp() override {
        GlTest::SetUp();
        createLinePool();
        createCirclePool();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
    }

    // The strongest red in the 5 x 5 block around (x, y).
    static int redAround(int x, int y) {
        int strongest = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) strongest = std::max(strongest, pixel(x + dx, y + dy).r);
        return strongest;
    }
};

TEST_F(SpectacleTest, LineBobsWithTheTime) {
    linePool[0].base = knownBase;
    drawLinePool(0, 1, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(redAround(320, elementRow), 255);
    EXPECT_EQ(redAround(5, elementRow), 255) << "the line spans the view";
    EXPECT_EQ(redAround(320, 240), 0);

    // At 3600 ms the height's angle is 180 degrees with pi as 3.14: cos = -1,
    // so the point drops to y = -0.35, 102 pixels below the middle.
    glClear(GL_COLOR_BUFFER_BIT);
    drawLinePool(3600, 1, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(redAround(320, 138), 255);
    EXPECT_EQ(redAround(320, elementRow), 0);
}

TEST_F(SpectacleTest, CircleIsARingWithACrossHair) {
    circlePool[0].base = knownBase;
    drawCirclePool(0, 1, 1.0f, 0.0f, 0.0f, 1.0f);
    // About 0.24 units at 293 pixels per unit.
    constexpr int radius = 71;
    EXPECT_EQ(redAround(elementColumn, elementRow + radius), 255) << "ring top";
    EXPECT_EQ(redAround(elementColumn - radius, elementRow), 255) << "ring left";
    EXPECT_EQ(redAround(elementColumn, elementRow), 0) << "hollow centre";
    // About 49 pixels from the centre: inside the ring and clear of both arms.
    EXPECT_EQ(redAround(elementColumn + 35, elementRow + 35), 0);
    EXPECT_EQ(redAround(elementColumn + 150, elementRow), 255) << "right arm";
    EXPECT_EQ(redAround(elementColumn, elementRow - 200), 255) << "lower arm";
    // About 141 pixels from the centre: outside the ring, between the left and lower arms.
    EXPECT_EQ(redAround(elementColumn - 100, elementRow - 100), 0);
}

TEST_F(SpectacleTest, UnseededCirclesAreBehindTheEye) {
    drawCirclePool(0, 100, 1.0f, 1.0f, 1.0f, 1.0f);
    Rgb all = average(0, 0, 640, 480);
    EXPECT_TRUE(near(all, {0, 0, 0}, 0));
}

// Counts above the pool draw the whole pool; counts of 0 or less draw nothing.
TEST_F(SpectacleTest, CountIsClampedToThePool) {
    // Bases in the same ranges as seeding gives, so the lines lie in front of the eye.
    for (int i = 0; i < spectaclePoolSize; ++i)
        linePool[i].base = {0.1f * float(i % 8 + 1), -0.5f + 0.1f * float(i % 9), -3.0f + 0.1f * float(i % 10)};
    drawLinePool(0, spectaclePoolSize, 1.0f, 1.0f, 1.0f, 1.0f);
    const Rgb whole = average(0, 0, 640, 480);
    // If the full pool drew nothing, the comparison for 1000 would pass on two black frames.
    EXPECT_GT(whole.r, 0);
    struct Case {
        int count;
        bool drawsAll;
    };
    for (Case c : {Case{1000, true}, Case{0, false}, Case{-5, false}}) {
        SCOPED_TRACE(c.count);
        glClear(GL_COLOR_BUFFER_BIT);
        drawLinePool(0, c.count, 1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_TRUE(near(average(0, 0, 640, 480), c.drawsAll ? whole : Rgb{0, 0, 0}, 0));
    }
}

TEST_F(SpectacleTest, TranslucentLinesBlendOverTheFrame) {
    linePool[0].base = knownBase;
    drawLinePool(0, 1, 1.0f, 0.0f, 0.0f, 0.5f);
    // Half of 255 over black. A pixel blended twice would reach about 191.
    EXPECT_TRUE(near(pixel(320, elementRow), {128, 0, 0}, 2));
}

// Lines switch texturing and blending off unless they are translucent;
// opaque circles keep what the frame had.
TEST_F(SpectacleTest, StateRules) {
    struct Case {
        bool lines;
        float alpha;
        bool blend;
        bool texture;
        GLint blendDestination;
    };
    // The alpha of 0.999 shows that anything below 1 counts as translucent, with no tolerance.
    for (Case c : {Case{true, 1.0f, false, false, GL_ONE}, Case{true, 0.999f, true, false, GL_ONE_MINUS_SRC_ALPHA},
                   Case{false, 1.0f, true, true, GL_ONE}, Case{false, 0.5f, true, true, GL_ONE_MINUS_SRC_ALPHA}}) {
        SCOPED_TRACE(testing::Message() << (c.lines ? "lines " : "circles ") << c.alpha);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glEnable(GL_LIGHTING);
        // A destination factor of GL_ONE afterwards means the opaque draw left the blend function
        // alone.
        glBlendFunc(GL_ONE, GL_ONE);
        if (c.lines)
            drawLinePool(0, 0, 1.0f, 1.0f, 1.0f, c.alpha);
        else
            drawCirclePool(0, 0, 1.0f, 1.0f, 1.0f, c.alpha);
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.texture);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        GLint destination;
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(destination, c.blendDestination);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[3], c.alpha);
    }
}

}  // namespace
