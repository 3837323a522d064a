/*
 * Uploads a list of texels as an OpenGL texture and stores its name in textureNames under the
 * given number, which must lie inside that table.
 */
#include "effects/test_texture.h"

#include "media/texture.h"

#include "platform/gl.h"

void makeTexture(int32_t number, int width, int height, const std::vector<Rgb>& texels) {
    std::vector<unsigned char> bytes;
    for (const Rgb& texel : texels) {
        bytes.push_back(static_cast<unsigned char>(texel.r));
        bytes.push_back(static_cast<unsigned char>(texel.g));
        bytes.push_back(static_cast<unsigned char>(texel.b));
    }
    glGenTextures(1, &textureNames[number]);
    glBindTexture(GL_TEXTURE_2D, textureNames[number]);
    // Rows are packed without padding: two texels take 6 bytes, where the default alignment of 4
    // would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Only level 0 exists, so the default mipmapped minifying filter would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void makeQuadrantTexture(int32_t number, Rgb lowerLeft, Rgb lowerRight, Rgb upperLeft, Rgb upperRight) {
    makeTexture(number, 2, 2, {lowerLeft, lowerRight, upperLeft, upperRight});
}
