// Drawing vertices with the current state: the program for what is on, its
// uniforms from the layer's state, the vertices streamed into a buffer.
#pragma once
#include "platform/gles2/state.h"

#include <cstddef>

namespace gles2 {

// esMode is an ES 2.0 primitive (GL_TRIANGLES, GL_LINES, ...). With
// clipSpace the positions are in clip space already and no lighting applies.
void drawVertices(GLenum esMode, const Vertex* vertices, size_t count, bool clipSpace = false);

// Draws `count` vertices from `first` of the client's arrays (state().arrays)
// as they are, each with the current colour and, where an array is off, the
// current normal or texture coordinate: esMode is a triangle primitive.
void drawClientArrays(GLenum esMode, GLint first, GLsizei count);

// Forgets the stream buffer, for a new context.
void forgetStreamBuffer();

}  // namespace gles2
