/*
 * Colour arithmetic, pixel storage and the PPM output behind the pictures. Sums and products are
 * left unclamped, so light can pile up beyond 1 while drawing; the limit to 0..1 comes in the
 * writer. Pixels lie row by row from the top, the order PPM wants, so they are written straight
 * through.
 */
#include "image.h"

#include <cmath>
#include <cstdio>

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Rgb mix(Rgb a, Rgb b, float t) { return a * (1.0f - t) + b * t; }
Rgb rgb255(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// The cast comes before the multiplication so that the product is not computed in int.
Image::Image(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

void Image::addAt(int x, int y, Rgb colour, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    at(x, y) = at(x, y) + colour * coverage;
}

float clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// The edges must differ, or the division is by zero. A quarter of the way gives 0.0625 * 2.5,
// about 0.16.
float smoothstep(float edge0, float edge1, float x) {
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

bool writePpm(const std::string &path, const Image &image) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
    for (const Rgb &p : image.pixels) {
        // Clamping first keeps the rounded value within a byte: 0.5 becomes 128, and 1.3 becomes
        // 255.
        unsigned char bytes[3] = {static_cast<unsigned char>(std::lround(clamp01(p.r) * 255.0f)),
                                  static_cast<unsigned char>(std::lround(clamp01(p.g) * 255.0f)),
                                  static_cast<unsigned char>(std::lround(clamp01(p.b) * 255.0f))};
        std::fwrite(bytes, 1, 3, file);
    }
    bool ok = std::ferror(file) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "error while writing %s\n", path.c_str());
    return ok;
}
