// An RGB picture in floating point (0..1 per channel, row 0 at the top) and its PPM writer.
// The generators draw into it; cjpeg turns the PPM files into the JPEG files the player reads.
#pragma once

#include <string>
#include <vector>

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

Rgb operator+(Rgb a, Rgb b);
Rgb operator*(Rgb a, float k);
Rgb operator*(Rgb a, Rgb b);
Rgb mix(Rgb a, Rgb b, float t);
Rgb rgb255(int r, int g, int b);

struct Image {
    int width;
    int height;
    std::vector<Rgb> pixels;

    Image(int width, int height, Rgb fill = {});
    Rgb &at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Calls `shade(u, v)` at every pixel centre, u and v in 0..1 from the top-left corner.
    template <typename Shade>
    void paint(Shade shade) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) at(x, y) = shade((x + 0.5f) / width, (y + 0.5f) / height);
    }

    // Adds `colour` × `coverage` to a pixel, ignoring pixels outside the picture.
    void addAt(int x, int y, Rgb colour, float coverage);
};

// Binary PPM (P6), channels clamped to 0..1 and rounded to 8 bits. False when it cannot be written.
bool writePpm(const std::string &path, const Image &image);

float clamp01(float value);
float smoothstep(float edge0, float edge1, float x);
