// Lights, the material and colour material, kept for the vertex shader.
#pragma once
#include "platform/gl_calls.h"

namespace gles2 {

void APIENTRY lightfv(GLenum light, GLenum name, const GLfloat* values);
void APIENTRY getLightfv(GLenum light, GLenum name, GLfloat* values);
void APIENTRY materialf(GLenum face, GLenum name, GLfloat value);
void APIENTRY materialfv(GLenum face, GLenum name, const GLfloat* values);
void APIENTRY colorMaterial(GLenum face, GLenum mode);

}  // namespace gles2
