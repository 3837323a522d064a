// Screenshots of every effect for a person to look at: set
// HELIX7_EFFECT_SHOTS to a directory and run EffectGallery.*; one PPM per
// effect is written there. Without the variable the test is skipped.
#include "effects/background_sun.h"
#include "effects/blur.h"
#include "effects/circle_flash.h"
#include "effects/color_screen.h"
#include "effects/interlace.h"
#include "effects/line_and_circle_pools.h"
#include "effects/pictures.h"
#include "effects/test_texture.h"
#include "media/display_options.h"
#include "media/texture.h"
#include "support/gl_test.h"

#include "platform/gl.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Slot 1 is kept for the blur's render target, which SetUp creates, so the pictures use other
// slots.
constexpr int patternTexture = 3, maskTexture = 4;

// A 64 x 64 colour ramp (red to the right, green upwards) with a white block
// in its upper-left corner, so a picture shows which way is up.
void makePattern() {
    std::vector<Rgb> texels;
    // Row 0 is the bottom of the texture, so y >= 48 is the top quarter. The ramp ends at 63 * 4 =
    // 252, within a byte.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texels.push_back(x < 16 && y >= 48 ? Rgb{255, 255, 255} : Rgb{x * 4, y * 4, 96});
    makeTexture(patternTexture, 64, 64, texels);
    makeQuadrantTexture(maskTexture, {0, 0, 0}, {0, 0, 0}, {0, 60, 120}, {120, 60, 0});
}

class EffectGallery : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        const char* directory = std::getenv("HELIX7_EFFECT_SHOTS");
        // The skip returns from SetUp before any texture is made, and the test body does not run.
        // It must come before the assignment below, as a std::string cannot be built from a null
        // pointer.
        if (!directory) GTEST_SKIP() << "HELIX7_EFFECT_SHOTS is not set";
        directory_ = directory;
        createRenderTargetTexture(1, renderTargetSize(currentPicture()));
        makePattern();
    }

    // Every shot starts here because the effects leave state behind: the blur leaves additive
    // blending on, and the line pool turns texturing off.
    static void background() {
        glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
    }

    // Writes the current 640 x 480 frame as a binary PPM. A file that cannot be opened fails the
    // test but only leaves this method, so the remaining shots are still tried.
    void save(const char* name) const {
        std::vector<unsigned char> rgb(640 * 480 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        std::string path = directory_ + "/" + name + ".ppm";
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fprintf(file, "P6\n640 480\n255\n");
        // OpenGL returns the bottom row first while a PPM starts at the top, so the rows are
        // written in reverse.
        for (int row = 479; row >= 0; --row) std::fwrite(&rgb[size_t(row) * 640 * 3], 1, 640 * 3, file);
        std::fclose(file);
    }

    // The directory must already exist, since fopen creates only the file.
    std::string directory_;
};

TEST_F(EffectGallery, WritesScreenshots) {
    constexpr int32_t timeMs = 20000;

    background();
    drawFullscreenPicture(patternTexture);
    save("fullscreen_picture");

    background();
    drawFullscreenPicture(patternTexture);
    drawPicture(ScriptImage{patternTexture, 0, 1, 0.0f, 0.0f, 1.0f, 0.3f, 0.0f});
    save("picture_plain");

    background();
    drawFullscreenPicture(patternTexture);
    drawPicture(ScriptImage{patternTexture, maskTexture, 3, 0.1f, 0.0f, 1.0f, 0.2f, 30.0f});
    save("picture_masked");

    background();
    // From here the picture is drawn into the capture square, not the full window; blurPass then
    // spreads that square over the window.
    startBlurCapture(currentPicture());
    drawFullscreenPicture(patternTexture);
    // blurPass adds its layers to the clear colour, so black keeps the background's blue out of
    // the shot.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    blurPass(1, 4, currentPicture());
    save("blur");

    createLinePool();
    // Only a pool's first seeding counts, so this has no effect on a pool that was seeded earlier
    // in the same run.
    seedLinePool(0.0f, -0.5f, -3.0f);
    createCirclePool();
    seedCirclePool(-0.2f, -0.4f, 0.0f);
    background();
    drawLinePool(timeMs, 100, 0.4f, 1.0f, 0.6f, 1.0f);
    save("line_pool");

    // Untextured, so the circles show their own colour rather than a tint.
    background();
    glDisable(GL_TEXTURE_2D);
    drawCirclePool(timeMs, 30, 1.0f, 0.8f, 0.2f, 0.7f);
    save("circle_pool");

    background();
    drawFullscreenPicture(patternTexture);
    glEnable(GL_BLEND);
    // drawInterlace keeps the blend function in force, which here would be left over from the
    // circle pool. With this one the lines are 40% white over 60% picture.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawInterlace(0.4f);
    save("interlace");

    background();
    drawCircleFlash(3.0f);
    save("circle_flash");

    background();
    drawBackgroundSun({1.0f, 0.8f, 0.1f}, {0.9f, 0.3f, 0.1f}, 0.3f);
    save("background_sun");

    background();
    drawFullscreenPicture(patternTexture);
    // drawColorScreen leaves texturing as it finds it, and the pattern is still in use from the
    // picture before.
    glDisable(GL_TEXTURE_2D);
    drawColorScreen(1.0f, 1.0f, 1.0f, 1.0f);
    save("color_screen");
}

}  // namespace
