// Lines, drawn by the layer itself by OpenGL 1.1's aliased rule (ES 2.0 may
// stop at 1 pixel wide, and browsers' rasterizers end and round their lines
// their own way): each segment clipped to the view first, then, over the
// pixels along its major axis that the diamond-exit rule draws, widened in
// window coordinates to a band `width` whole pixels across its minor axis
// (up and down for a segment running more across than up), with no joins,
// as rectangles on the pixels' edges, also where the band reaches past the
// viewport: any width draws as the system's OpenGL draws it.
#pragma once
#include "platform/gles2/state.h"

#include <vector>

namespace gles2 {

// The widest line drawn whole (GL_ALIASED_LINE_WIDTH_RANGE): Mesa's, so that
// the engine, which draws a wider line as narrower bands side by side, draws
// the same bands on both renderers.
constexpr float widestLine = 255.0f;

// mode: GL_LINES, GL_LINE_STRIP or GL_LINE_LOOP.
void drawLines(GLenum mode, const std::vector<Vertex>& vertices);

}  // namespace gles2
