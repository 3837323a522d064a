// Lines. One pixel wide they are ES 2.0's own; wider, each segment becomes a
// quad in clip space drawn with OpenGL's aliased rule: a band `width` whole
// pixels across the segment's minor axis (up and down for a segment running
// more across than up), from one end to the other, so that any width draws
// as the system's OpenGL draws it (ES 2.0 may stop at 1 pixel).
#pragma once
#include "platform/gles2/state.h"

#include <vector>

namespace gles2 {

// mode: GL_LINES, GL_LINE_STRIP or GL_LINE_LOOP.
void drawLines(GLenum mode, const std::vector<Vertex>& vertices);

}  // namespace gles2
