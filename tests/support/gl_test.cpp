// The framebuffer object calls, declared only with this before any GL header.
#define GL_GLEXT_PROTOTYPES
#include "support/gl_test.h"

#include <GL/glext.h>

#include "app/window.h"
#include "media/picture_area.h"
#include "media/screenshot.h"
#include "platform/message_box.h"

#include <cstdlib>
#include <cmath>
#include <vector>

platform::WindowDescription testWindow(platform::Coverage coverage) {
    platform::WindowDescription description;
    description.title = "helix7 test";
    description.coverage = coverage;
    return description;
}

void GlTest::SetUpTestSuite() {
    // The window is shared by all suites in the process: the first one opens it and later ones
    // return here.
    if (windowHandle) return;
    // The final 0 keeps a driver already set in the environment. This has to come before
    // openWindow, which needs the driver chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::sendMessageBoxesToStandardError(true);
    ASSERT_TRUE(openWindow(testWindow())) << "no offscreen OpenGL context";
}

void GlTest::SetUp() {
    // Without a window each test fails here, before any OpenGL call is made without a context.
    ASSERT_NE(windowHandle, nullptr);
    // An earlier test may have left another viewport or read buffer behind.
    resizeViewport(640, 480);
    glReadBuffer(GL_BACK);
}

// One set of objects serves all tests of the class; 0 means that none exists.
GLuint SizedGlTest::framebuffer = 0, SizedGlTest::colourBuffer = 0, SizedGlTest::depthBuffer = 0;

void SizedGlTest::TearDown() {
    release();
    resizeViewport(640, 480);
}

// Also works when nothing was created, since OpenGL ignores the name 0 in its delete calls.
// Resetting the names to 0 makes a second call harmless.
void SizedGlTest::release() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colourBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    framebuffer = colourBuffer = depthBuffer = 0;
}

void SizedGlTest::renderAtSize(int width, int height) {
    // Lets a test change size several times without leaking the previous objects.
    release();
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    // On failure this leaves only renderAtSize, before the viewport changes; TearDown still
    // deletes the objects.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE)) << width << " x " << height;
    resizeViewport(width, height);
}

std::vector<unsigned char> SizedGlTest::readRgb(int width, int height) {
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    readFrame(rgb.data(), width, height);
    return rgb;
}

Rgb GlTest::pixel(int x, int y) { return average(x, y, 1, 1); }

// The rectangle must not be empty, because the sums are divided by its area. Alpha is read but
// left out of the mean.
Rgb GlTest::average(int x, int y, int w, int h) {
    std::vector<unsigned char> data(size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    long sum[3] = {0, 0, 0};
    for (size_t i = 0; i < data.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum[c] += data[i + c];
    long n = long(w) * h;
    // Rounds to the nearest integer, halves upwards: red values 10 and 11 average 10.5 and give
    // 11.
    return {int(std::lround(double(sum[0]) / n)), int(std::lround(double(sum[1]) / n)),
            int(std::lround(double(sum[2]) / n))};
}
