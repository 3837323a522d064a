#include "effects/background_sun.h"
#include "effects/view_geometry.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <cmath>

namespace {

constexpr Vec3 red{1.0f, 0.0f, 0.0f};
constexpr Vec3 blue{0.0f, 0.0f, 1.0f};
// The sunburst's centre lies 0.002 below the middle at distance 0.1.
const double centreRow = 240.0 - 0.002 * pixelsPerUnit(0.1);

class BackgroundSunTest : public GlTest {
protected:
    // The pixel `radius` pixels from the centre, at `angle` radians clockwise
    // from straight up on screen.
    static Rgb sunPixel(double angle, double radius) {
        return pixel(int(std::lround(320.0 + radius * std::sin(angle))),
                     int(std::lround(centreRow + radius * std::cos(angle))));
    }
};

// Wedge i spans 0.2 i to 0.2 (i + 1) radians before the turn by sunAngle;
// the first is in colorB, then they alternate. The last overlaps the first.
TEST_F(BackgroundSunTest, WedgesAlternateTheTwoColours) {
    drawBackgroundSun(red, blue, 1.0f);
    const double turn = sunAngle * 3.14159265358979 / 180.0;
    for (int wedge = 1; wedge <= 30; ++wedge) {
        SCOPED_TRACE(wedge);
        Rgb expected = wedge % 2 == 1 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
        EXPECT_TRUE(near(sunPixel(0.2 * wedge + 0.1 - turn, 150.0), expected, 0));
    }
    EXPECT_TRUE(near(pixel(3, 3), {0, 0, 255}) || near(pixel(3, 3), {255, 0, 0})) << "the corners are covered";
}

// The centre of each wedge has its colour times the factor, the rim the full
// colour: 40 pixels out of a rim about 400 away, a tenth of the way.
TEST_F(BackgroundSunTest, FactorShadesTheCentre) {
    const double rim = 0.05263158 * pixelsPerUnit(0.1) * std::cos(0.1);
    for (float factor : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(factor);
        drawBackgroundSun(red, blue, factor);
        const double turn = sunAngle * 3.14159265358979 / 180.0;
        const double outward = 40.0 / rim;
        int expected = int(std::lround(255.0 * (factor * (1.0 - outward) + outward)));
        EXPECT_NEAR(sunPixel(0.2 * 11 + 0.1 - turn, 40.0).r, expected, 4);
        EXPECT_NEAR(sunPixel(0.2 * 12 + 0.1 - turn, 40.0).b, expected, 4);
    }
}

TEST_F(BackgroundSunTest, EveryCallTurnsItFurther) {
    const float before = sunAngle;
    drawBackgroundSun(red, blue, 1.0f);
    drawBackgroundSun(red, blue, 1.0f);
    EXPECT_FLOAT_EQ(sunAngle, before + 0.09f + 0.09f);
}

}  // namespace
