// The presentation's fixed facts: the files the player always reads, the
// texture numbers it fills at start-up and the time at which the show ends.
// The player, the checker, the capture and the preview all read them here.
#pragma once
#include <cstdint>

constexpr const char* soundtrackFile = "data/1.mp3";
constexpr const char* scriptFile = "data/errortest.qms";
constexpr const char* fontSheetFile = "data/font.jpg";
constexpr const char* lightPictureFile = "data/licht.jpg";

// The frame loop stops at the first pass after this play position, unless
// the scene script sets an end of its own (endShow).
constexpr int32_t showEndMs = 186000;

// Texture numbers: small integers that index the table of OpenGL texture
// names (media/texture.h). The fixed ones are filled at start-up; images
// loaded later take the numbers from firstLoadedTexture on.
constexpr int32_t fontTexture = 0;          // fontSheetFile, the font's glyph sheet
constexpr int32_t renderTargetTexture = 1;  // the blur pass copies frames into it
constexpr int32_t lightTexture = 2;         // lightPictureFile
constexpr int32_t firstLoadedTexture = 3;
constexpr int32_t textureTableSize = 150;
