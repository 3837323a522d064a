/*
 * Hashes whole-number lattice points into repeatable values, blends the four around a sample and
 * stacks such layers at rising frequency. No state is kept, so equal arguments give equal noise.
 */
#include "noise.h"

#include <cmath>

namespace {

float lattice(int x, int y, int period, uint32_t seed) {
    // The second modulo brings negatives into range: with period 4, -1 becomes (-1 + 4) % 4 = 3.
    // The period must not be zero.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(y) * 0xd8163841u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffffffu) / 16777215.0f;
}

float fade(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float valueNoise(float x, float y, int period, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = fade(x - x0);
    float fy = fade(y - y0);
    float top = lattice(x0, y0, period, seed) * (1 - fx) + lattice(x0 + 1, y0, period, seed) * fx;
    float bottom = lattice(x0, y0 + 1, period, seed) * (1 - fx) + lattice(x0 + 1, y0 + 1, period, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

float fractalNoise(float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * valueNoise(x, y, period, seed + static_cast<uint32_t>(octave) * 7919u);
        total += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        // The period grows with the coordinates, so every layer still repeats over the caller's
        // span.
        period *= 2;
        amplitude *= 0.5f;
    }
    // Needs at least one octave; none would give 0 / 0.
    return sum / total;
}
