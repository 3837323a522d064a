// Reading the picture back: RGB as well as RGBA (ES 2.0 reads RGBA only),
// packed as GL_PACK_ALIGNMENT says.
#pragma once
#include "platform/gl_calls.h"

namespace gles2 {

void APIENTRY pixelStorei(GLenum name, GLint value);
void APIENTRY readBuffer(GLenum buffer);
void APIENTRY readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels);

}  // namespace gles2
