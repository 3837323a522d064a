#include "tools/h7/capture/yuv420.h"

#include <cstdint>
#include <cstring>

namespace {

// BT.601 scaled to studio range, with 16 fractional bits. The chroma rows sum
// to 0, so that a grey stays without colour; Y's sums to 219/255.
constexpr int32_t yR = 16829, yG = 33039, yB = 6416;
constexpr int32_t cbR = -9714, cbG = -19071, cbB = 28785;
constexpr int32_t crR = 28785, crG = -24104, crB = -4681;
constexpr int shift = 16;

// Everything below is inlined into both builds of convert().
#define H7_INLINE [[gnu::always_inline]] inline

// A pixel as one word, red in the lowest byte: whole-word loads and masks let
// the compiler convert many pixels per instruction.
H7_INLINE uint32_t pixelAt(const unsigned char* rgba, int x) {
    uint32_t pixel;
    std::memcpy(&pixel, rgba + 4 * size_t(x), 4);
    return pixel;
}

H7_INLINE void lumaRow(const unsigned char* rgba, int width, unsigned char* luma) {
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = pixelAt(rgba, x);
        const int32_t r = int32_t(pixel & 0xff), g = int32_t((pixel >> 8) & 0xff), b = int32_t((pixel >> 16) & 0xff);
        luma[x] = static_cast<unsigned char>((yR * r + yG * g + yB * b + (16 << shift) + (1 << (shift - 1))) >> shift);
    }
}

// From the sums of four pixels' components: two more bits to shift away.
H7_INLINE unsigned char chroma(int32_t r, int32_t g, int32_t b, int32_t kr, int32_t kg, int32_t kb) {
    return static_cast<unsigned char>((kr * r + kg * g + kb * b + (128 << (shift + 2)) + (1 << (shift + 1))) >>
                                      (shift + 2));
}

H7_INLINE void chromaRow(const unsigned char* upper, const unsigned char* lower, int chromaWidth, unsigned char* cb,
                         unsigned char* cr) {
    constexpr uint32_t redAndBlue = 0x00ff00ff;
    for (int x = 0; x < chromaWidth; ++x) {
        const uint32_t a = pixelAt(upper, 2 * x), b = pixelAt(upper, 2 * x + 1);
        const uint32_t c = pixelAt(lower, 2 * x), d = pixelAt(lower, 2 * x + 1);
        // Red and blue summed side by side in 16-bit halves (4 x 255 fits).
        const uint32_t redBlue = (a & redAndBlue) + (b & redAndBlue) + (c & redAndBlue) + (d & redAndBlue);
        const int32_t red = int32_t(redBlue & 0xffff), blue = int32_t(redBlue >> 16);
        const int32_t green = int32_t(((a >> 8) & 0xff) + ((b >> 8) & 0xff) + ((c >> 8) & 0xff) + ((d >> 8) & 0xff));
        cb[x] = chroma(red, green, blue, cbR, cbG, cbB);
        cr[x] = chroma(red, green, blue, crR, crG, crB);
    }
}

H7_INLINE void convert(const unsigned char* rgba, int width, int height, unsigned char* yuv) {
    const size_t rowBytes = size_t(width) * 4;
    const int chromaWidth = width / 2;
    unsigned char* lumaPlane = yuv;
    unsigned char* cbPlane = yuv + size_t(width) * size_t(height);
    unsigned char* crPlane = cbPlane + size_t(chromaWidth) * size_t(height / 2);
    // Two rows of the picture at a time, from the top: OpenGL's last two rows.
    for (int top = 0; top < height; top += 2) {
        const unsigned char* upper = rgba + size_t(height - 1 - top) * rowBytes;
        const unsigned char* lower = upper - rowBytes;
        unsigned char* upperLuma = lumaPlane + size_t(top) * size_t(width);
        lumaRow(upper, width, upperLuma);
        lumaRow(lower, width, upperLuma + width);
        const size_t chromaStart = size_t(top / 2) * size_t(chromaWidth);
        chromaRow(upper, lower, chromaWidth, cbPlane + chromaStart, crPlane + chromaStart);
    }
}

#undef H7_INLINE

// The same conversion for processors with AVX2, twice the pixels per
// instruction; the plain build serves every other processor.
#if defined(__x86_64__) && defined(__GNUC__)
#define H7_YUV420_AVX2 1
[[gnu::target("avx2")]] void convertWithAvx2(const unsigned char* rgba, int width, int height, unsigned char* yuv) {
    convert(rgba, width, height, yuv);
}
#endif

}  // namespace

size_t yuv420Bytes(int width, int height) {
    return size_t(width) * size_t(height) + 2 * (size_t(width / 2) * size_t(height / 2));
}

void convertToYuv420(const unsigned char* rgba, int width, int height, unsigned char* yuv) {
#ifdef H7_YUV420_AVX2
    if (__builtin_cpu_supports("avx2")) return convertWithAvx2(rgba, width, height, yuv);
#endif
    convert(rgba, width, height, yuv);
}
