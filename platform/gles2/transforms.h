// The matrix calls and the GLU helpers that set up views.
#pragma once
#include "platform/gl_calls.h"

namespace gles2 {

// The mode chosen here decides which matrix the calls below act on.
void APIENTRY matrixMode(GLenum mode);
void APIENTRY loadIdentity();
void APIENTRY pushMatrix();
void APIENTRY popMatrix();
void APIENTRY translatef(GLfloat x, GLfloat y, GLfloat z);
// Has only float precision, since it goes through translatef.
void APIENTRY translated(GLdouble x, GLdouble y, GLdouble z);
void APIENTRY rotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z);
// When either bound of a pair equals the other, this reports an error and leaves the current
// matrix unchanged.
void APIENTRY ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void APIENTRY perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void APIENTRY lookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
                     GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ);

}  // namespace gles2
