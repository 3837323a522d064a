// Vertex arrays: the client's pointers, glDrawArrays over them (each vertex
// with the current colour, as no colour array is used), and the client
// attribute stack.
#pragma once
#include "platform/gl_calls.h"

namespace gles2 {

void APIENTRY enableClientState(GLenum array);
void APIENTRY disableClientState(GLenum array);
void APIENTRY vertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void APIENTRY normalPointer(GLenum type, GLsizei stride, const GLvoid* pointer);
void APIENTRY texCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void APIENTRY drawArrays(GLenum mode, GLint first, GLsizei count);
void APIENTRY pushClientAttrib(GLbitfield mask);
void APIENTRY popClientAttrib();

}  // namespace gles2
