// Texture numbers: small integers that index the table of OpenGL texture
// names. The fixed ones are filled at start-up; images loaded later take the
// numbers from firstLoadedTexture on. The table lives in media/texture.cpp.
#pragma once
#include <cstdint>

constexpr int32_t fontTexture = 0;          // "data/font.jpg", the font's glyph sheet
constexpr int32_t renderTargetTexture = 1;  // the blur pass copies frames into it
constexpr int32_t lightTexture = 2;         // "data/licht.jpg"
constexpr int32_t firstLoadedTexture = 3;
constexpr int32_t textureTableSize = 150;

// The OpenGL name filed under a texture number; a number outside the table
// names no texture (0) rather than reading past it.
unsigned textureNameOf(int32_t number);
