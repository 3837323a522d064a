/*
 * Draws pictures over a grey frame and reads single pixels back to check how they cover it,
 * multiply it or add to it. PicturesTest paints the frame and leaves additive blending on,
 * makeQuadrantTexture supplies the images, and the expected colours follow from the frame's grey
 * of 128. Blending, texturing and the frame itself carry over from one draw to the next, so tests
 * that read pixels after several draws call SetUp again in between.
 */
#include "effects/background_sun.h"
#include "effects/circle_flash.h"
#include "effects/interlace.h"
#include "effects/pictures.h"
#include "effects/line_and_circle_pools.h"
#include "effects/test_texture.h"
#include "media/texture.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <functional>

namespace {

constexpr Rgb black{0, 0, 0}, white{255, 255, 255}, grey{128, 128, 128};
constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
constexpr Rgb orange{255, 128, 0}, slate{51, 102, 153};
constexpr int firstTexture = 3, secondTexture = 4;

class PicturesTest : public GlTest {
protected:
    // A grey frame over which earlier drawing left additive blending on.
    void SetUp() override {
        GlTest::SetUp();
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        // A picture that kept this blending would show it: red added to the grey frame gives (255,
        // 128, 128) and fails the exact match.
        glBlendFunc(GL_ONE, GL_ONE);
    }
};

// Sample points inside the centred square's quarters, and one outside it.
constexpr int left = 200, right = 440, upper = 350, lower = 130;

TEST_F(PicturesTest, FullViewPictureStandsUprightAndCoversTheView) {
    makeQuadrantTexture(firstTexture, red, green, blue, white);
    drawFullscreenPicture(firstTexture);
    // Window coordinates start at the lower left, as the texels do, so red at (0, 0) and blue at
    // (0, 479) rule out an upside-down picture.
    EXPECT_TRUE(near(pixel(0, 0), red, 0));
    EXPECT_TRUE(near(pixel(639, 0), green, 0));
    EXPECT_TRUE(near(pixel(0, 479), blue, 0));
    EXPECT_TRUE(near(pixel(639, 479), white, 0));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(PicturesTest, PlainPictureMultipliesTheFrame) {
    makeQuadrantTexture(firstTexture, orange, orange, white, white);
    ScriptImage image;
    image.texture = firstTexture;
    // An alpha below one must leave no trace: white texels over the grey frame still give 128.
    image.alpha = 0.3f;
    drawPicture(image);
    EXPECT_TRUE(near(pixel(left, upper), grey, 1));
    // Orange times the frame: 255, 128 and 0 scaled by 128/255 give 128, 64 and 0.
    EXPECT_TRUE(near(pixel(right, lower), {128, 64, 0}, 1));
    EXPECT_TRUE(near(pixel(40, 240), grey, 0)) << "outside the square";
    GLint destination;
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(destination, GL_ZERO);
}

// The first image multiplies the frame (black on the left, white on the
// right), the second, turned by `angle`, is added: slate on its upper half.
TEST_F(PicturesTest, MaskedPictureAddsItsSecondImage) {
    makeQuadrantTexture(firstTexture, black, white, black, white);
    makeQuadrantTexture(secondTexture, black, black, slate, slate);
    struct Case {
        float angle;
        Rgb upperLeft, upperRight, lowerLeft, lowerRight;
    };
    // At angle 0 the upper right is grey plus slate: 128 + 51 = 179, 128 + 102 = 230, and 128 +
    // 153 is capped at 255. At 90 degrees the slate half moves from the top to the left, while the
    // multiplying image stays unturned.
    for (Case c : {Case{0.0f, slate, {179, 230, 255}, black, grey}, Case{90.0f, slate, grey, slate, grey}}) {
        SCOPED_TRACE(c.angle);
        // Each case needs a fresh grey frame, since the picture before it has already changed the
        // square.
        SetUp();
        ScriptImage image;
        image.texture = firstTexture;
        image.maskTexture = secondTexture;
        image.mode = 3;
        image.angle = c.angle;
        drawPicture(image);
        EXPECT_TRUE(near(pixel(left, upper), c.upperLeft, 1));
        EXPECT_TRUE(near(pixel(right, upper), c.upperRight, 1));
        EXPECT_TRUE(near(pixel(left, lower), c.lowerLeft, 1));
        EXPECT_TRUE(near(pixel(right, lower), c.lowerRight, 1));
        EXPECT_TRUE(near(pixel(40, 240), grey, 0));
        GLint destination;
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(destination, GL_ONE);
    }
}

// After a world texturing is off: a plain picture multiplies by white, a
// masked one adds a white square.
TEST_F(PicturesTest, UntexturedPictureIsWhite) {
    // Both images are black, so texturing still in effect would turn the square black instead of
    // grey or white.
    makeQuadrantTexture(firstTexture, black, black, black, black);
    makeQuadrantTexture(secondTexture, black, black, black, black);
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        SetUp();
        // This has to follow SetUp, which switches texturing on.
        glDisable(GL_TEXTURE_2D);
        ScriptImage image;
        image.texture = firstTexture;
        image.maskTexture = secondTexture;
        image.mode = mode;
        drawPicture(image);
        EXPECT_TRUE(near(pixel(320, 240), mode == 3 ? white : grey, 0));
        EXPECT_TRUE(near(pixel(40, 240), grey, 0));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(PicturesTest, NumberOutsideTheTableDrawsUntextured) {
    drawFullscreenPicture(textureTableSize);
    EXPECT_TRUE(near(pixel(320, 240), white, 0));
    ScriptImage image;
    image.texture = -1;
    image.maskTexture = 1000;
    image.mode = 3;
    // The full-view picture left the frame white; without a new grey frame the last check would
    // pass even if nothing were drawn.
    SetUp();
    drawPicture(image);
    EXPECT_TRUE(near(pixel(320, 240), white, 0));
}

// These effects leave texturing off, so a picture drawn after them in the
// same frame is untextured.
TEST_F(PicturesTest, EffectsThatSwitchTexturingOff) {
    const std::function<void()> effects[] = {
        [] { drawLinePool(0, 0, 1.0f, 1.0f, 1.0f, 1.0f); },
        [] { drawInterlace(0.0f); },
        [] { drawCircleFlash(-1.0f); },
        [] { drawBackgroundSun({}, {}, 1.0f); },
    };
    for (const auto& effect : effects) {
        // Switched on again for each effect, or the first one would make the checks of the others
        // pass.
        glEnable(GL_TEXTURE_2D);
        effect();
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

}  // namespace
