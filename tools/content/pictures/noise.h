// Reproducible, tileable value noise for the material textures.
#pragma once

#include <cstdint>

// Smoothly interpolated lattice noise in 0..1 that repeats every `period` units on both axes.
float valueNoise(float x, float y, int period, uint32_t seed);

// Sum of `octaves` noise layers, each of double frequency and half amplitude, scaled to 0..1.
// Repeats every `period` units, so a texture built over 0..period tiles seamlessly.
float fractalNoise(float x, float y, int period, int octaves, uint32_t seed);
