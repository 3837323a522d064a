/*
 * Reads the window's picture into memory and compares two such pictures pixel by pixel, turning
 * the first mismatch into coordinates for the failure message.
 */
#include "support/frame_bytes.h"

#include "platform/gl.h"

namespace {

constexpr int width = 640;
constexpr int height = 480;

}  // namespace

FrameBytes readFrameBytes() {
    FrameBytes bytes(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    // Puts back OpenGL's default alignment for later reads.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return bytes;
}

::testing::AssertionResult sameFrame(const FrameBytes& actual, const FrameBytes& expected) {
    // Keeps the loop below from reading past the end of the shorter picture.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "pictures of " << actual.size() << " and " << expected.size() << " bytes";
    size_t differing = 0, first = 0;
    for (size_t pixel = 0; pixel < actual.size() / 4; ++pixel) {
        bool same = true;
        // Alpha counts as a difference too, although the message prints only red, green and blue.
        for (size_t c = 0; c < 4; ++c) same = same && actual[pixel * 4 + c] == expected[pixel * 4 + c];
        if (same) continue;
        if (differing++ == 0) first = pixel;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const unsigned char* a = &actual[first * 4];
    const unsigned char* e = &expected[first * 4];
    // Pixel index 1290 gives (10, 2), as 1290 = 2 x 640 + 10, with y counted from the bottom row.
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first % width << ", "
                                         << first / width << "): (" << int(a[0]) << ", " << int(a[1]) << ", "
                                         << int(a[2]) << ") instead of (" << int(e[0]) << ", " << int(e[1]) << ", "
                                         << int(e[2]) << ")";
}
