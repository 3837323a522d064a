#include "tools/h7/capture/yuv420.h"

#include <cstdint>

namespace {

// BT.601 scaled to studio range, with 16 fractional bits. The chroma rows sum
// to 0, so that a grey stays without colour; Y's sums to 219/255.
constexpr int32_t yR = 16829, yG = 33039, yB = 6416;
constexpr int32_t cbR = -9714, cbG = -19071, cbB = 28785;
constexpr int32_t crR = 28785, crG = -24104, crB = -4681;
constexpr int shift = 16;

unsigned char luma(const unsigned char* pixel) {
    return static_cast<unsigned char>(
        (yR * pixel[0] + yG * pixel[1] + yB * pixel[2] + (16 << shift) + (1 << (shift - 1))) >> shift);
}

// From the sums of four pixels' components: two more bits to shift away.
unsigned char chroma(int32_t r, int32_t g, int32_t b, int32_t kr, int32_t kg, int32_t kb) {
    return static_cast<unsigned char>((kr * r + kg * g + kb * b + (128 << (shift + 2)) + (1 << (shift + 1))) >>
                                      (shift + 2));
}

}  // namespace

size_t yuv420Bytes(int width, int height) {
    return size_t(width) * size_t(height) + 2 * (size_t(width / 2) * size_t(height / 2));
}

void convertToYuv420(const unsigned char* rgb, int width, int height, unsigned char* yuv) {
    const size_t rowBytes = size_t(width) * 3;
    const int chromaWidth = width / 2;
    unsigned char* lumaPlane = yuv;
    unsigned char* cbPlane = yuv + size_t(width) * size_t(height);
    unsigned char* crPlane = cbPlane + size_t(chromaWidth) * size_t(height / 2);
    // Two rows of the picture at a time, from the top: OpenGL's last two rows.
    for (int top = 0; top < height; top += 2) {
        const unsigned char* upper = rgb + size_t(height - 1 - top) * rowBytes;
        const unsigned char* lower = upper - rowBytes;
        unsigned char* upperLuma = lumaPlane + size_t(top) * size_t(width);
        unsigned char* lowerLuma = upperLuma + width;
        for (int x = 0; x < width; ++x) {
            upperLuma[x] = luma(upper + 3 * x);
            lowerLuma[x] = luma(lower + 3 * x);
        }
        unsigned char* cb = cbPlane + size_t(top / 2) * size_t(chromaWidth);
        unsigned char* cr = crPlane + size_t(top / 2) * size_t(chromaWidth);
        for (int x = 0; x < chromaWidth; ++x) {
            const unsigned char* a = upper + 6 * x;
            const unsigned char* b = lower + 6 * x;
            const int32_t red = a[0] + a[3] + b[0] + b[3];
            const int32_t green = a[1] + a[4] + b[1] + b[4];
            const int32_t blue = a[2] + a[5] + b[2] + b[5];
            cb[x] = chroma(red, green, blue, cbR, cbG, cbB);
            cr[x] = chroma(red, green, blue, crR, crG, crB);
        }
    }
}
