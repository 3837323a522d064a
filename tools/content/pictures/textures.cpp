/*
 * Paints the pictures procedurally: each function fixes its colours and hands paint a callback
 * that turns (u, v) into one pixel's colour. Noise whose span is a whole multiple of its period
 * returns to its start at the far border, which lets the material patterns tile. The glow instead
 * fades out before it reaches the border.
 */
#include "textures.h"

#include <cmath>

#include "noise.h"

namespace {

constexpr int size = 256;
constexpr float pi = 3.14159265f;

}  // namespace

Image checkerTexture() {
    Image image(size, size);
    Rgb dark = rgb255(24, 40, 96);
    Rgb light = rgb255(236, 226, 200);
    image.paint([&](float u, float v) {
        bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 != 0;
        float wear = fractalNoise(u * 16, v * 16, 16, 4, 11u);
        float fu = u * 8 - std::floor(u * 8);
        float fv = v * 8 - std::floor(v * 8);
        float edge = std::fmin(std::fmin(fu, 1 - fu), std::fmin(fv, 1 - fv));
        // edge is the distance to the nearest side in squares, so the darker rim is 0.06 of 32
        // pixels, about 2 pixels wide.
        float bevel = 0.8f + 0.2f * smoothstep(0.0f, 0.06f, edge);
        return (odd ? dark : light) * ((0.85f + 0.15f * wear) * bevel);
    });
    return image;
}

Image marbleTexture() {
    Image image(size, size);
    Rgb stone = rgb255(238, 236, 230);
    Rgb vein = rgb255(70, 96, 88);
    image.paint([&](float u, float v) {
        float turbulence = fractalNoise(u * 4, v * 4, 4, 5, 23u);
        // u and v have whole factors, so the sine closes across the borders; the noise bends its
        // bands.
        float band = std::sin((u * 2 + v * 1 + turbulence * 2.5f) * 2 * pi);
        // The high power keeps the veins thin: a band of 0 gives 1, but 0.1 already gives 0.9^12,
        // about 0.28.
        float veins = std::pow(1.0f - std::fabs(band), 12.0f);
        float cloud = fractalNoise(u * 8, v * 8, 8, 3, 29u);
        return mix(stone * (0.88f + 0.12f * cloud), vein, 0.75f * veins);
    });
    return image;
}

Image brushedMetalTexture() {
    Image image(size, size);
    Rgb steel = rgb255(150, 158, 170);
    image.paint([&](float u, float v) {
        // v is scaled 64 times as much as u, which stretches the noise into streaks along u.
        float streaks = fractalNoise(u * 2, v * 128, 2, 3, 37u);
        float fine = valueNoise(u * 4, v * 256, 4, 41u);
        float dents = fractalNoise(u * 4, v * 4, 4, 2, 43u);
        return steel * (0.7f + 0.25f * streaks + 0.1f * fine + 0.1f * dents);
    });
    return image;
}

Image gridTexture() {
    Image image(size, size);
    Rgb panel = rgb255(10, 14, 30);
    Rgb glow = rgb255(40, 220, 255);
    image.paint([&](float u, float v) {
        float fu = u * 4 - std::floor(u * 4);
        float fv = v * 4 - std::floor(v * 4);
        float distance = std::fmin(std::fmin(fu, 1 - fu), std::fmin(fv, 1 - fv));
        float line = std::exp(-distance * 60.0f);
        float grain = fractalNoise(u * 32, v * 32, 32, 2, 53u);
        return panel * (0.8f + 0.4f * grain) + glow * line;
    });
    return image;
}

// Each pixel of a sphere map is the colour a mirror ball reflects there: the ball's normal at
// that point mirrors the viewing ray into a direction, which looks up the sky or the ground.
Image sphereMapTexture() {
    Image image(size, size);
    Rgb zenith = rgb255(40, 70, 160);
    Rgb horizon = rgb255(250, 236, 210);
    Rgb ground = rgb255(60, 44, 36);
    const float sun[3] = {0.5f, 0.6f, 0.62f};
    image.paint([&](float u, float v) {
        float nx = u * 2 - 1;
        float ny = 1 - v * 2;
        float r2 = nx * nx + ny * ny;
        // Beyond the ball's rim nz is 0, so the direction becomes (0, 0, -1) as at the rim, and
        // the corners continue its colour.
        float nz = r2 < 1 ? std::sqrt(1 - r2) : 0.0f;
        float scale = r2 < 1 ? 1.0f : 1.0f / std::sqrt(r2);
        nx *= scale;
        ny *= scale;
        // Reflects the view direction (0, 0, 1) about the normal n: 2 nz n minus the view. The
        // normal (0, 0.707, 0.707) gives (0, 1, 0), straight up.
        float rx = 2 * nz * nx;
        float ry = 2 * nz * ny;
        float rz = 2 * nz * nz - 1;
        Rgb colour = ry > 0 ? mix(horizon, zenith, std::pow(ry, 0.6f)) : mix(horizon * 0.6f, ground, std::pow(-ry, 0.4f));
        float sunlight = rx * sun[0] + ry * sun[1] + rz * sun[2];
        // The clamp comes before the power, because an even power would also brighten directions
        // facing away from the sun.
        colour = colour + Rgb{1.0f, 0.95f, 0.8f} * std::pow(std::fmax(0.0f, sunlight), 64.0f);
        float stripes = ry > 0.05f ? 0.0f : smoothstep(0.6f, 0.9f, std::sin(rx * 20.0f) * 0.5f + 0.5f) * 0.15f;
        return colour + Rgb{1, 1, 1} * stripes;
    });
    return image;
}

Image glowTexture() {
    Image image(size, size);
    image.paint([](float u, float v) {
        float dx = u - 0.5f;
        float dy = v - 0.5f;
        float d = std::sqrt(dx * dx + dy * dy) * 2;
        float core = std::exp(-d * d * 12.0f);
        float halo = std::exp(-d * 3.5f) * 0.5f;
        // d reaches 1 at the middle of each border, where the halo is cut to 0 and the core is
        // down to exp(-12).
        float light = clamp01(core + halo * (1 - smoothstep(0.8f, 1.0f, d)));
        return Rgb{1.0f, 0.9f, 0.7f} * light;
    });
    return image;
}
