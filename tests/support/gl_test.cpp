#include "support/gl_test.h"

#include "app/window.h"
#include "media/screenshot.h"
#include "shared/picture_area.h"
#include "platform/message_box.h"

#include <cstdlib>
#include <cmath>
#include <vector>

void GlTest::SetUpTestSuite() {
    if (glContext) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::sendMessageBoxesToStandardError(true);
    ASSERT_TRUE(openWindow("helix7 test", 640, 480, 32, WindowMode::window)) << "no offscreen OpenGL context";
}

void GlTest::SetUp() {
    ASSERT_NE(glContext, nullptr);
    resizeViewport(640, 480);
    glReadBuffer(GL_BACK);
}

void SizedGlTest::TearDown() {
    if (pictureArea.drawableWidth != 640 || pictureArea.drawableHeight != 480) reopenAt(640, 480);
}

void SizedGlTest::reopenAt(int width, int height) {
    closeWindow();
    ASSERT_TRUE(openWindow("helix7 test", width, height, 32, WindowMode::window)) << width << " x " << height;
}

std::vector<unsigned char> SizedGlTest::readRgb(int width, int height) {
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    readFrame(rgb.data(), width, height);
    return rgb;
}

Rgb GlTest::pixel(int x, int y) { return average(x, y, 1, 1); }

Rgb GlTest::average(int x, int y, int w, int h) {
    std::vector<unsigned char> data(size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    long sum[3] = {0, 0, 0};
    for (size_t i = 0; i < data.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum[c] += data[i + c];
    long n = long(w) * h;
    return {int(std::lround(double(sum[0]) / n)), int(std::lround(double(sum[1]) / n)),
            int(std::lround(double(sum[2]) / n))};
}

::testing::AssertionResult near(Rgb a, Rgb b, int tolerance) {
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") is not within " << tolerance
                                         << " of (" << b.r << ", " << b.g << ", " << b.b << ")";
}
