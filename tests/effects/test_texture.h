// Small RGB textures made in memory and filed under a texture number, so the
// effects can be checked without loading JPEG files.
#pragma once
#include "support/gl_test.h"

#include <cstdint>
#include <vector>

// Texture `number` becomes a width x height image, rows bottom first, with
// nearest filtering so every texel shows as it is.
void makeTexture(int32_t number, int width, int height, const std::vector<Rgb>& texels);
// A 2 x 2 image: its lower row (lowerLeft, lowerRight), its upper row
// (upperLeft, upperRight).
void makeQuadrantTexture(int32_t number, Rgb lowerLeft, Rgb lowerRight, Rgb upperLeft, Rgb upperRight);
