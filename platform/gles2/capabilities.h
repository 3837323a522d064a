// Capabilities, the settings ES 2.0 shares with OpenGL 1.1 (passed on), and
// the state queries the engine makes.
#pragma once
#include "platform/gl_calls.h"

namespace gles2 {

// A capability without a flag in the layer is reported through stateError and changes nothing.
void APIENTRY enable(GLenum cap);
void APIENTRY disable(GLenum cap);
GLboolean APIENTRY isEnabled(GLenum cap);
void APIENTRY blendFunc(GLenum source, GLenum destination);
void APIENTRY depthFunc(GLenum function);
void APIENTRY depthMask(GLboolean flag);
void APIENTRY clear(GLbitfield mask);
void APIENTRY clearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
// Depths outside 0..1 are clamped.
void APIENTRY clearDepth(GLclampd depth);
void APIENTRY viewport(GLint x, GLint y, GLsizei width, GLsizei height);
void APIENTRY scissor(GLint x, GLint y, GLsizei width, GLsizei height);
void APIENTRY lineWidth(GLfloat width);
void APIENTRY fogf(GLenum name, GLfloat value);
void APIENTRY fogi(GLenum name, GLint value);
// Reads four floats for GL_FOG_COLOR and one for other names.
void APIENTRY fogfv(GLenum name, const GLfloat* values);
void APIENTRY texGeni(GLenum coordinate, GLenum name, GLint value);
void APIENTRY getTexGeniv(GLenum coordinate, GLenum name, GLint* value);
void APIENTRY hint(GLenum target, GLenum mode);
void APIENTRY shadeModel(GLenum mode);
void APIENTRY finish();
GLenum APIENTRY getError();
void APIENTRY getIntegerv(GLenum name, GLint* values);
// `values` needs room for 16 floats for a matrix, 4 for the current colour and 2 for the line
// width range.
void APIENTRY getFloatv(GLenum name, GLfloat* values);
// Serves the model-view and projection matrices only; for another name `values` is left unwritten.
void APIENTRY getDoublev(GLenum name, GLdouble* values);
void APIENTRY getBooleanv(GLenum name, GLboolean* values);

}  // namespace gles2
