// Immediate mode: glBegin ... glEnd with every vertex carrying the colour,
// normal and texture coordinate current at its glVertex, and the current
// attributes themselves.
#pragma once
#include "platform/gl_calls.h"

namespace gles2 {

void APIENTRY begin(GLenum mode);
void APIENTRY end();
void APIENTRY vertex3f(GLfloat x, GLfloat y, GLfloat z);
void APIENTRY vertex3fv(const GLfloat* v);
void APIENTRY vertex2f(GLfloat x, GLfloat y);
void APIENTRY vertex2i(GLint x, GLint y);
void APIENTRY color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void APIENTRY color3f(GLfloat r, GLfloat g, GLfloat b);
void APIENTRY color4fv(const GLfloat* v);
void APIENTRY normal3f(GLfloat x, GLfloat y, GLfloat z);
void APIENTRY normal3fv(const GLfloat* v);
void APIENTRY texCoord2f(GLfloat s, GLfloat t);
void APIENTRY texCoord2fv(const GLfloat* v);

// True between glBegin and glEnd, where most calls are errors.
bool insideBegin();

}  // namespace gles2
