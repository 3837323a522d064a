/*
 * Runs the fixed-function matrix calls on the matrices kept in state(), with no call to ES itself.
 * matrixMode selects the matrix that the other functions load, save, restore or multiply. Calls
 * that begin with GLES2_RECORD pass through it before anything is checked or changed, and refused
 * arguments or stack moves are reported through stateError.
 */
#include "platform/gles2/transforms.h"

#include "platform/gles2/lists.h"
#include "platform/gles2/matrix.h"
#include "platform/gles2/state.h"

namespace gles2 {

namespace {

void multiplyCurrent(const Matrix& m) { state().matrices.multiplyCurrent(m); }

}  // namespace

void APIENTRY matrixMode(GLenum mode) {
    GLES2_RECORD(matrixMode(mode));
    if (!state().matrices.select(mode)) stateError("glMatrixMode", "a mode other than GL_MODELVIEW and GL_PROJECTION");
}

void APIENTRY loadIdentity() {
    GLES2_RECORD(loadIdentity());
    state().matrices.current() = identity();
}

void APIENTRY pushMatrix() {
    GLES2_RECORD(pushMatrix());
    if (!state().matrices.push()) stateError("glPushMatrix", "stack overflow");
}

void APIENTRY popMatrix() {
    GLES2_RECORD(popMatrix());
    if (!state().matrices.pop()) stateError("glPopMatrix", "stack underflow");
}

void APIENTRY translatef(GLfloat x, GLfloat y, GLfloat z) {
    GLES2_RECORD(translatef(x, y, z));
    multiplyCurrent(translation(x, y, z));
}

// Narrows to float and leaves both the recording and the multiplication to translatef, so one call
// is not recorded twice.
void APIENTRY translated(GLdouble x, GLdouble y, GLdouble z) { translatef(GLfloat(x), GLfloat(y), GLfloat(z)); }

void APIENTRY rotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z) {
    GLES2_RECORD(rotatef(degrees, x, y, z));
    multiplyCurrent(rotation(degrees, x, y, z));
}

void APIENTRY ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    GLES2_RECORD(ortho(left, right, bottom, top, zNear, zFar));
    // The standard orthographic matrix divides by right - left, top - bottom and zFar - zNear, so
    // an equal pair must return before the matrix is built.
    if (left == right || bottom == top || zNear == zFar) return stateError("glOrtho", "an empty volume");
    multiplyCurrent(orthographic(left, right, bottom, top, zNear, zFar));
}

void APIENTRY perspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    multiplyCurrent(perspectiveMatrix(fovy, aspect, zNear, zFar));
}

void APIENTRY lookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
                     GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    const double eye[3] = {eyeX, eyeY, eyeZ}, centre[3] = {centreX, centreY, centreZ}, up[3] = {upX, upY, upZ};
    multiplyCurrent(lookAtMatrix(eye, centre, up));
}

}  // namespace gles2
