#include "app/window.h"
#include "effects/blur.h"
#include "effects/view_geometry.h"
#include "media/display_options.h"
#include "media/texture.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <algorithm>

namespace {

constexpr Rgb captured{100, 100, 100};

class BlurTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        createRenderTargetTexture(1, renderTargetSize(currentPicture()));
    }

    // Red everywhere but the capture square, which holds `captured`.
    static void drawCapture() {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        startBlurCapture(currentPicture());
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, renderTargetSize(currentPicture()), renderTargetSize(currentPicture()));
        glClearColor(captured.r / 255.0f, captured.g / 255.0f, captured.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_F(BlurTest, CaptureSquaresTheViewport) {
    startBlurCapture(currentPicture());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], renderTargetSize(currentPicture()));
    EXPECT_EQ(viewport[3], renderTargetSize(currentPicture()));
}

// Every layer adds 0.3 of the captured colour on top of the clear colour, and
// only the capture square reaches the picture.
TEST_F(BlurTest, LayersAddToTheClearColour) {
    struct Case {
        int layers;
        Rgb expected;
    };
    const Rgb clear{51, 102, 153};
    for (Case c : {Case{0, clear}, Case{1, {81, 132, 183}}, Case{4, {171, 222, 255}}}) {
        SCOPED_TRACE(c.layers);
        drawCapture();
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
        blurPass(1, c.layers, currentPicture());
        EXPECT_TRUE(near(average(310, 230, 20, 20), c.expected));
        EXPECT_TRUE(near(average(0, 0, 20, 20), c.expected));
        EXPECT_TRUE(near(average(620, 460, 20, 20), c.expected));
        EXPECT_TRUE(near(average(620, 0, 20, 20), c.expected));
    }
}

TEST_F(BlurTest, FourLayersBrightenByAFifth) {
    drawCapture();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    blurPass(1, 4, currentPicture());
    EXPECT_TRUE(near(average(0, 0, 640, 480), {120, 120, 120}));
}

// A white bar on the right quarter of the capture: every layer lies 0.03
// nearer the eye, so its edge steps outward and the layers pile up in steps
// of 0.3 of white.
TEST_F(BlurTest, EachLayerLiesNearerTheEye) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int side = renderTargetSize(currentPicture());
    glEnable(GL_SCISSOR_TEST);
    glScissor(side * 3 / 4, 0, side / 4, side);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    blurPass(1, 4, currentPicture());
    // The bar's edge, 0.279 right of the middle, at distance 1.3 - 0.03 k.
    const double barEdge = -0.552 + 0.75 * 1.108;
    int lastColumn = 320;
    for (int k = 1; k <= 4; ++k) {
        int column = screenColumn(barEdge, 1.3 - 0.03 * k);
        SCOPED_TRACE(k);
        EXPECT_NEAR(pixel((lastColumn + column) / 2, 240).r, std::min(255, 77 * (k - 1)), 12);
        lastColumn = column;
    }
    EXPECT_EQ(pixel(lastColumn + 3, 240).r, 255);
}

TEST_F(BlurTest, LeavesAdditiveTexturedFullWindowState) {
    drawCapture();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    blurPass(1, 2, currentPicture());
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint value;
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(GLuint(value), textureNames[1]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

}  // namespace

namespace {

class PillarboxedBlurTest : public SizedGlTest {};

// At 1920 x 1080 the picture is 1440 x 1080 from column 240, and the capture
// square 576 pixels (256 of the 640 x 480 frame) in its lower-left corner. A
// white top-right quarter of that square is what the blur spreads; the bars
// keep whatever they held, since every clear stays inside the picture.
TEST_F(PillarboxedBlurTest, CapturesTheScaledSquareInThePicturesCorner) {
    renderAtSize(1920, 1080);
    const int side = renderTargetSize(currentPicture());
    ASSERT_EQ(side, 576);
    createRenderTargetTexture(1, side);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(240, 0, side, side);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(240 + side / 2, side / 2, side / 2, side / 2);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    resizeViewport(1920, 1080);  // the picture's viewport and scissor box again

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    blurPass(1, 4, currentPicture());
    EXPECT_TRUE(near(average(240 + 1440 * 3 / 4, 1080 * 3 / 4, 40, 40), {255, 255, 255}, 0)) << "top right";
    EXPECT_TRUE(near(average(240 + 1440 / 8, 1080 / 8, 40, 40), {0, 0, 0}, 0)) << "bottom left";
    EXPECT_TRUE(near(average(0, 0, 240, 1080), {0, 0, 255}, 0)) << "left bar";
    EXPECT_TRUE(near(average(1680, 0, 240, 1080), {0, 0, 255}, 0)) << "right bar";
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 240);
    EXPECT_EQ(viewport[2], 1440);
    EXPECT_EQ(viewport[3], 1080);
}

}  // namespace
