// Binding a texture by its number in the texture table.
#pragma once
#include "media/texture.h"

#include <GL/gl.h>

#include <cstdint>

// A number outside the table binds no texture (name 0) rather than reading
// past it.
inline void bindTextureNumber(int32_t number) {
    bool inTable = number >= 0 && number < textureTableSize;
    glBindTexture(GL_TEXTURE_2D, inTable ? textureNames[number] : 0);
}
