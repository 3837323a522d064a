// The loading disc: white clockwise from twelve o'clock up to the fraction,
// black beyond, on the dark grey loading screen.
#include "effects/loading_screen.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <ostream>

namespace {

const Rgb white{255, 255, 255};
const Rgb black{0, 0, 0};

struct DiscCase {
    float fraction;
    Rgb upperRight, lowerRight, lowerLeft, upperLeft;
};

// GoogleTest finds this overload by argument lookup and names a failing case by its fraction,
// where it would otherwise dump the struct's raw bytes.
void PrintTo(const DiscCase& c, std::ostream* out) { *out << "fraction " << c.fraction; }

class LoadingDisc : public GlTest, public ::testing::WithParamInterface<DiscCase> {
protected:
    // The disc's radius is about 62 pixels around the window's centre; each
    // quadrant is sampled halfway out.
    static Rgb quadrant(int dx, int dy) { return average(320 + dx * 25 - 2, 240 + dy * 25 - 2, 5, 5); }
};

using LoadingScreen = GlTest;

}  // namespace

TEST_P(LoadingDisc, IsWhiteClockwiseUpToTheFraction) {
    const DiscCase& c = GetParam();
    // The test paints the background itself because it calls drawProgressDisc directly. 0.1 of 255
    // is 25.5, which reads back as the 26 expected outside the disc.
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawProgressDisc(c.fraction, 0.0f, 0.0f, -3.0f);
    EXPECT_TRUE(near(quadrant(1, 1), c.upperRight));
    EXPECT_TRUE(near(quadrant(1, -1), c.lowerRight));
    EXPECT_TRUE(near(quadrant(-1, -1), c.lowerLeft));
    EXPECT_TRUE(near(quadrant(-1, 1), c.upperLeft));
    EXPECT_TRUE(near(pixel(320, 320), {26, 26, 26})) << "the disc ends within 80 pixels of its centre";
}

// Each further quarter fills one more quadrant: 0.25 whitens the upper right alone, 0.5 adds the
// lower right. A negative fraction must look like an empty disc.
INSTANTIATE_TEST_SUITE_P(Fractions, LoadingDisc,
                         ::testing::Values(DiscCase{0.0f, black, black, black, black},
                                           DiscCase{0.25f, white, black, black, black},
                                           DiscCase{0.5f, white, white, black, black},
                                           DiscCase{0.75f, white, white, white, black},
                                           DiscCase{1.0f, white, white, white, white},
                                           DiscCase{-0.5f, black, black, black, black}));

TEST_F(LoadingScreen, IsPresentedAtOnce) {
    showLoadingProgress(0.5f);
    // Reading the front buffer checks that showLoadingProgress swaps by itself; a picture left in
    // the back buffer would not be seen here.
    glReadBuffer(GL_FRONT);
    // At one half the right side is white and the left black, so samples on either side of column
    // 320 differ.
    EXPECT_TRUE(near(average(345, 240, 5, 5), white));
    EXPECT_TRUE(near(average(295, 240, 5, 5), black));
    EXPECT_TRUE(near(pixel(20, 20), {26, 26, 26}));
}
