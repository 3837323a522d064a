/*
 * Checks the window on a real OpenGL context: the state it starts with, the fitting of the picture
 * on a resize, the handling of window messages, and closing and reopening. Results are read back
 * from OpenGL or from the program's shared state, such as keys, windowActive, windowHandle and
 * displayOptions. Tests that close the window open a windowed one again before they end.
 */
#include "app/keys.h"
#include "app/view_toggles.h"
#include "app/window.h"
#include "media/display_options.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <cmath>
#include <string>

namespace {

using namespace platform;

class WindowTest : public GlTest {};

TEST_F(WindowTest, InitialStateIsSet) {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.1f);
    EXPECT_FLOAT_EQ(clear[1], 0.2f);
    EXPECT_FLOAT_EQ(clear[2], 0.3f);
    EXPECT_FLOAT_EQ(clear[3], 0.0f);
    GLfloat depthClear;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
    EXPECT_FLOAT_EQ(depthClear, 1.0f) << "100 is clamped to 1";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    GLint value;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    glGetIntegerv(GL_FOG_MODE, &value);
    EXPECT_EQ(value, GL_LINEAR);
    GLfloat fogEnd;
    glGetFloatv(GL_FOG_END, &fogEnd);
    EXPECT_FLOAT_EQ(fogEnd, 0.5f);
    // The sphere map modes are set in advance although texture generation is off, so turning it on
    // later is enough to get reflections.
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &value);
    EXPECT_EQ(value, GL_SPHERE_MAP);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &value);
    EXPECT_EQ(value, GL_SPHERE_MAP);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
    EXPECT_EQ(value, GL_NICEST);
}

// gluPerspective puts f / aspect at [0] and f at [5], so their ratio is the aspect.
double projectionAspect() {
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    return m[5] / m[0];
}

// The picture keeps its 4:3 shape in any drawable: the largest centred
// rectangle is the viewport and the scissor box, under a 4:3 perspective.
TEST_F(WindowTest, ResizeFitsTheFourByThreePicture) {
    struct Case {
        int width, height;
        GLint x, y, pictureWidth, pictureHeight;
    };
    // For 320 x 200 the width is 200 * 4 / 3 = 266 and the margin 54 / 2 = 27. A height of 0 still
    // gives a picture of one pixel, at 639 / 2 = 319, so the projection never divides by zero.
    for (Case c : {Case{640, 480, 0, 0, 640, 480}, Case{320, 200, 27, 0, 266, 200}, Case{300, 400, 0, 87, 300, 225},
                   Case{640, 0, 319, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        resizeViewport(c.width, c.height);
        GLint viewport[4], scissor[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        const GLint expected[4] = {c.x, c.y, c.pictureWidth, c.pictureHeight};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(viewport[i], expected[i]) << i;
            EXPECT_EQ(scissor[i], expected[i]) << i;
        }
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_NEAR(projectionAspect(), 4.0 / 3.0, 1e-6) << "the composition's 4:3, whatever the drawable";
    }
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // The perspective's f is the cotangent of half the field of view, 35 / 2 = 17.5 degrees.
    EXPECT_NEAR(m[5], 1.0 / std::tan(17.5 * 3.14159265358979323846 / 180.0), 1e-6) << "35 degrees vertical field of view";
    EXPECT_NEAR(m[14], -2.0 * 30.0 * 0.01 / (30.0 - 0.01), 1e-6) << "near 0.01, far 30";
    GLint mode;
    // A resize must leave the modelview matrix current, or later transforms would be multiplied
    // into the projection.
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

// What lies outside the picture is cleared black, the picture left alone and
// the clear colour kept.
TEST_F(WindowTest, ClearBarsBlackensOnlyTheBars) {
    // 400 * 4 / 3 = 533 columns leave 107: 53 on the left and 54 on the right, from column 53 +
    // 533 = 586.
    resizeViewport(640, 400);  // a picture of 533 x 400 from column 53
    // The scissor box limits glClear too, so it is off while the whole drawable is made red;
    // otherwise the bars might be black before clearBars runs.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    clearBars();
    EXPECT_TRUE(near(average(0, 0, 53, 400), {0, 0, 0}, 0));
    EXPECT_TRUE(near(average(586, 0, 54, 400), {0, 0, 0}, 0));
    EXPECT_TRUE(near(average(53, 0, 533, 400), {255, 0, 0}, 0));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(scissor[0], 53) << "the picture's scissor box again";
    EXPECT_EQ(scissor[2], 533);
}

TEST_F(WindowTest, ProcedureKeepsKeysAndActivation) {
    EXPECT_TRUE(windowProcedure(WM_KEYDOWN, 'S', 0));
    EXPECT_TRUE(keys['S']);
    windowProcedure(WM_KEYUP, 'S', 0);
    EXPECT_FALSE(keys['S']);

    // The high word tells whether the window is minimised and the low word whether it is active,
    // so (0, 1) is minimised and (1, 0) is active again.
    windowProcedure(WM_ACTIVATE, uintptr_t(makeLong(0, 1)), 0);
    EXPECT_FALSE(windowActive) << "minimised";
    windowProcedure(WM_ACTIVATE, uintptr_t(makeLong(1, 0)), 0);
    EXPECT_TRUE(windowActive);

    // The new width is in the low word and the height in the high word. 600 rows give a picture
    // 800 wide, with (1000 - 800) / 2 = 100 columns beside it.
    windowProcedure(WM_SIZE, 0, makeLong(1000, 600));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 100);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
}

TEST_F(WindowTest, CloseMessagePostsQuit) {
    Message message;
    // Empties the queue first, so that the next message pumped is the one the close posts.
    while (pumpMessage(message)) {
    }
    windowProcedure(WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpMessage(message));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(WindowTest, ClosingForgetsEveryHandleSoASecondCloseDoesNothing) {
    closeWindow();
    EXPECT_EQ(windowHandle, nullptr);
    // With the handle already null this must return quietly, and the window must still open
    // afterwards.
    closeWindow();
    ASSERT_TRUE(openWindow(testWindow()));
}

TEST_F(WindowTest, ARefusedModeFailsWithoutAQuestionWhenAskedTo) {
    closeWindow();
    ::testing::internal::CaptureStderr();
    // With ModeRefused::fail a refused mode makes openWindow return false with one line on
    // standard error, and no window is left behind.
    EXPECT_FALSE(openWindow(testWindow(Coverage::fullscreen), ModeRefused::fail));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "helix7: fullscreen not available: the display has no 640 x 480 mode with 32-bit colour\n");
    EXPECT_EQ(windowHandle, nullptr);
    ASSERT_TRUE(openWindow(testWindow()));
}

TEST_F(WindowTest, OffscreenDisplayRefusesTheModeSoTheWindowIsWindowed) {
    // The offscreen driver has no 640 x 480 mode: the question box is answered
    // Yes on standard error and the window opens windowed.
    closeWindow();
    ASSERT_TRUE(openWindow(testWindow(Coverage::fullscreen)));
    // The fallback is written back to the shared options, so code that reads them later sees the
    // mode really in use.
    EXPECT_FALSE(displayOptions.fullscreen);
}

}  // namespace
