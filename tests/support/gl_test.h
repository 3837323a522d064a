// A test fixture with the presentation's OpenGL context, opened offscreen
// (SDL's offscreen video driver on Mesa) through the real openWindow, and
// pixel helpers for asserting what a picture shows.
#pragma once
#include "platform/window.h"

#include <gtest/gtest.h>

#include "platform/gl.h"

#include <vector>

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The tests' window: 640 x 480 with 32-bit colour, covering the display as asked.
platform::WindowDescription testWindow(platform::Coverage coverage = platform::Coverage::window);

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // The pixel at (x, y), origin bottom left, from the back buffer.
    static Rgb pixel(int x, int y);
    // The mean colour of the w x h rectangle whose lower-left corner is (x, y).
    static Rgb average(int x, int y, int w, int h);
};

// For tests that draw at other render sizes: renderAtSize gives them a drawable
// of width x height (a framebuffer object, so that the window's context and
// what it holds stay) with the picture fitted to it; the test's end brings
// back the window's 640 x 480.
class SizedGlTest : public GlTest {
protected:
    void TearDown() override;
    static void renderAtSize(int width, int height);
    // The whole drawable, top row first, as the capture writes it.
    static std::vector<unsigned char> readRgb(int width, int height);

private:
    static void release();
    static GLuint framebuffer, colourBuffer, depthBuffer;
};

// True when every channel of a is within `tolerance` of b.
::testing::AssertionResult near(Rgb a, Rgb b, int tolerance = 3);
