// Textures in the engine's formats: internal formats 1 to 4 and their names
// become ES 2.0's unsized formats (the texels converted to match), GL_CLAMP
// becomes GL_CLAMP_TO_EDGE, gluBuild2DMipmaps builds its levels as GLU does
// (the image first scaled to powers of two, then halved by 2 x 2 means), and
// the blur's glCopyTexImage2D is ES's own. Textures whose sides are not
// powers of two (the blur's, at most picture sizes) are sampled by the shader.
#pragma once
#include "platform/gl_calls.h"

#include <array>

namespace gles2 {

// How the bound texture is sampled, for what ES 2.0 does not do itself:
// GL_CLAMP's border, and any sampling of sides that are not powers of two.
struct Sampling {
    // Level 0's width and height, then 1 where s, t repeat (else GL_CLAMP).
    std::array<float, 4> texels{};
    bool linear = true;  // filtered linearly, else the nearest texel
    bool alpha = false;  // the texture has alpha; without, the border's alpha is 1
    bool sampledByEs = true;  // its sides are powers of two; else the shader samples it texel by texel
};
Sampling sampling();

// What the layer knows of every texture, kept and put back (a rehearsal).
void keepTextureRecords();
void restoreTextureRecords();

void APIENTRY genTextures(GLsizei n, GLuint* textures);
void APIENTRY bindTexture(GLenum target, GLuint texture);
void APIENTRY texParameteri(GLenum target, GLenum name, GLint value);
void APIENTRY getTexParameteriv(GLenum target, GLenum name, GLint* value);
void APIENTRY getTexLevelParameteriv(GLenum target, GLint level, GLenum name, GLint* value);
void APIENTRY texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                         GLint border, GLenum format, GLenum type, const GLvoid* pixels);
GLint APIENTRY build2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                              GLenum type, const void* pixels);
void APIENTRY copyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                             GLsizei height, GLint border);

}  // namespace gles2
