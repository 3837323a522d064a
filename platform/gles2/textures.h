// Textures in the engine's formats: internal formats 1 to 4 and their names
// become ES 2.0's unsized formats (the texels converted to match), GL_CLAMP
// becomes GL_CLAMP_TO_EDGE, gluBuild2DMipmaps builds its levels as GLU does
// (the image first scaled to powers of two, then halved by 2 x 2 means), and
// the blur's glCopyTexImage2D is ES's own.
#pragma once
#include "platform/gl_calls.h"

#include <array>

namespace gles2 {

// For the bound texture: along s and t its level 0's size where GL_CLAMP
// filters linearly with the border, else 0; then 1 if it has alpha, else 0.
std::array<float, 3> clampSizes();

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
