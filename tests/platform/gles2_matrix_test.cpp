// The layer's matrices and stacks against matrices worked out by hand.
#include "platform/gles2/matrix.h"

#include "platform/gl_calls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using gles2::Matrix;

::testing::AssertionResult near(const Matrix& actual, const Matrix& expected) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(actual[i] - expected[i]) > 1e-5f)
            return ::testing::AssertionFailure() << "element " << i << " (row " << i % 4 << ", column " << i / 4
                                                 << ") is " << actual[i] << ", not " << expected[i];
    return ::testing::AssertionSuccess();
}

TEST(Gles2Matrix, TranslationThenRotationComposeAsOpenGlMultipliesOnTheRight) {
    // glTranslatef(1, 2, 3); glRotatef(90, 0, 0, 2): x goes to y, then everything moves by (1, 2, 3).
    const Matrix m = gles2::multiply(gles2::translation(1, 2, 3), gles2::rotation(90, 0, 0, 2));
    EXPECT_TRUE(near(m, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
    const auto p = gles2::transform(m, {1, 0, 0, 1});
    EXPECT_NEAR(p[0], 1.0f, 1e-6f);
    EXPECT_NEAR(p[1], 3.0f, 1e-6f);
    EXPECT_NEAR(p[2], 3.0f, 1e-6f);
}

TEST(Gles2Matrix, RotationAboutAnOddAxis) {
    // 120 degrees about (1, 1, 1) turns x into y, y into z, z into x.
    EXPECT_TRUE(near(gles2::rotation(120, 1, 1, 1), {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(near(gles2::rotation(45, 0, 0, 0), gles2::identity()));
}

TEST(Gles2Matrix, PerspectiveAsGluBuildsIt) {
    // 90 degrees, aspect 2, near 1, far 3: cot 45 = 1.
    EXPECT_TRUE(near(gles2::perspectiveMatrix(90, 2, 1, 3), {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}));
    // The presentation's own: 35 degrees, 4:3, 0.01 to 30.
    const Matrix p = gles2::perspectiveMatrix(35, 4.0 / 3.0, 0.01, 30);
    EXPECT_NEAR(p[5], float(1.0 / std::tan(17.5 * std::numbers::pi / 180.0)), 1e-5f);
    EXPECT_NEAR(p[0], p[5] * 0.75f, 1e-5f);
    EXPECT_NEAR(p[14], float(-2.0 * 0.01 * 30 / 29.99), 1e-6f);
}

TEST(Gles2Matrix, LookAtAsGluBuildsIt) {
    // From (0, 0, 5) towards the origin, up y: a move by -5 along z.
    const double eye[3] = {0, 0, 5}, centre[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    EXPECT_TRUE(near(gles2::lookAtMatrix(eye, centre, up), gles2::translation(0, 0, -5)));
    // From (3, 0, 0) towards the origin, up z: x is the eye's -z, y its x, z its y.
    const double side[3] = {3, 0, 0}, upZ[3] = {0, 0, 1};
    EXPECT_TRUE(near(gles2::lookAtMatrix(side, centre, upZ), {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -3, 1}));
}

TEST(Gles2Matrix, OrthographicMapsTheBoxToTheCube) {
    EXPECT_TRUE(near(gles2::orthographic(0, 640, 0, 480, -1, 1),
                     {2.0f / 640, 0, 0, 0, 0, 2.0f / 480, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}));
}

TEST(Gles2Matrix, NormalMatrixUndoesNonUniformScale) {
    Matrix scale = gles2::identity();
    scale[0] = 2;
    scale[5] = 4;
    scale[12] = 7;  // a move changes no normal
    const gles2::Matrix3 n = gles2::normalMatrix(gles2::multiply(scale, gles2::rotation(90, 0, 0, 1)));
    // The inverse transpose of scale * rotation: scale^-1 * rotation.
    const gles2::Matrix3 expected = {0, 0.25f, 0, -0.5f, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(n[i], expected[i], 1e-6f) << i;
}

TEST(Gles2MatrixStacks, PushCopiesPopRestoresAndTheLimitsAreOpenGls) {
    gles2::MatrixStacks stacks;
    EXPECT_FALSE(stacks.pop()) << "the last matrix stays";
    stacks.current() = gles2::translation(1, 0, 0);
    ASSERT_TRUE(stacks.push());
    EXPECT_TRUE(near(stacks.current(), gles2::translation(1, 0, 0)));
    stacks.multiplyCurrent(gles2::translation(0, 2, 0));
    EXPECT_TRUE(near(stacks.modelView(), gles2::translation(1, 2, 0)));
    ASSERT_TRUE(stacks.pop());
    EXPECT_TRUE(near(stacks.modelView(), gles2::translation(1, 0, 0)));

    ASSERT_TRUE(stacks.select(GL_PROJECTION));
    EXPECT_TRUE(near(stacks.projection(), gles2::identity()));
    EXPECT_TRUE(stacks.push());
    EXPECT_FALSE(stacks.push()) << "the projection stack holds 2";
    ASSERT_TRUE(stacks.select(GL_MODELVIEW));
    int pushes = 0;
    while (stacks.push()) ++pushes;
    EXPECT_EQ(pushes, 31) << "the model-view stack holds 32";
    EXPECT_FALSE(stacks.select(GL_TEXTURE));
    EXPECT_EQ(stacks.selected(), unsigned(GL_MODELVIEW));
}

}  // namespace
