/*
 * Collects vertices between glBegin and glEnd and draws them in one go at the end. The colour,
 * normal and texture coordinate calls change the current state, and each vertex takes a copy of it
 * as it arrives. At glEnd, lines go to drawLines, triangle modes go to drawVertices unchanged, and
 * quads, quad strips and polygons are cut into triangles first.
 */
#include "platform/gles2/immediate.h"

#include "platform/gles2/draw.h"
#include "platform/gles2/lines.h"
#include "platform/gles2/lists.h"
#include "platform/gles2/state.h"

#include <vector>

namespace gles2 {

namespace {

// 0 cannot stand for "no primitive", as it is the value of GL_POINTS.
constexpr GLenum outside = ~GLenum(0);
GLenum primitive = outside;
std::vector<Vertex> vertices;
std::vector<Vertex> triangles;

// Quads, quad strips and polygons as ES 2.0 triangles. A quad is cut along
// the diagonal Mesa cuts it along (vertex 1 to 3), which decides how colours
// that differ at its corners are blended.
void drawAsTriangles(GLenum mode) {
    triangles.clear();
    auto add = [&](size_t a, size_t b, size_t c) {
        triangles.push_back(vertices[a]);
        triangles.push_back(vertices[b]);
        triangles.push_back(vertices[c]);
    };
    const size_t n = vertices.size();
    if (mode == GL_QUADS) {
        // Leftover vertices that do not fill a quad are dropped: 6 vertices give one quad. Writing
        // i + 3 < n rather than i < n - 3 avoids unsigned wraparound below 3 vertices.
        for (size_t i = 0; i + 3 < n; i += 4) {
            add(i, i + 1, i + 3);
            add(i + 1, i + 2, i + 3);
        }
    } else if (mode == GL_QUAD_STRIP) {
        // Each step of 2 shares an edge with the quad before: 6 vertices give quads at i = 0 and
        // 2. The far pair runs the other way round, so the outline is i, i + 1, i + 3, i + 2.
        for (size_t i = 0; i + 3 < n; i += 2) {
            add(i, i + 1, i + 3);
            add(i, i + 3, i + 2);
        }
    } else {  // GL_POLYGON
        // A fan around vertex 0, which suits the convex polygons OpenGL requires: 5 vertices give
        // 3 triangles.
        for (size_t i = 1; i + 1 < n; ++i) add(0, i, i + 1);
    }
    drawVertices(GL_TRIANGLES, triangles.data(), triangles.size());
}

}  // namespace

bool insideBegin() { return primitive != outside; }

void APIENTRY begin(GLenum mode) {
    GLES2_RECORD(begin(mode));
    if (insideBegin()) return stateError("glBegin", "inside glBegin");
    // The primitives are numbered from GL_POINTS, 0, to GL_POLYGON, 9, so one comparison rejects
    // all unknown values.
    if (mode > GL_POLYGON || mode == GL_POINTS) return stateError("glBegin", "a primitive the layer does not draw");
    primitive = mode;
    vertices.clear();
}

void APIENTRY end() {
    GLES2_RECORD(end());
    if (!insideBegin()) return stateError("glEnd", "without glBegin");
    const GLenum mode = primitive;
    // Closed before drawing, so insideBegin() is already false while the draw runs.
    primitive = outside;
    switch (mode) {
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP: drawLines(mode, vertices); break;
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN: drawVertices(mode, vertices.data(), vertices.size()); break;
    default: drawAsTriangles(mode); break;
    }
}

void APIENTRY vertex3f(GLfloat x, GLfloat y, GLfloat z) {
    GLES2_RECORD(vertex3f(x, y, z));
    if (!insideBegin()) return stateError("glVertex", "outside glBegin");
    const State& s = state();
    // Takes the attributes as they are now; a later colour or normal affects only the vertices
    // after it.
    vertices.push_back({{x, y, z, 1.0f}, s.colour, s.normal, s.texCoord});
}

void APIENTRY vertex3fv(const GLfloat* v) { vertex3f(v[0], v[1], v[2]); }
void APIENTRY vertex2f(GLfloat x, GLfloat y) { vertex3f(x, y, 0.0f); }
void APIENTRY vertex2i(GLint x, GLint y) { vertex3f(GLfloat(x), GLfloat(y), 0.0f); }

void APIENTRY color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    GLES2_RECORD(color4f(r, g, b, a));
    state().colour = {r, g, b, a};
    trackColourMaterial();
}

// Three components imply an alpha of 1, replacing any earlier alpha.
void APIENTRY color3f(GLfloat r, GLfloat g, GLfloat b) { color4f(r, g, b, 1.0f); }
void APIENTRY color4fv(const GLfloat* v) { color4f(v[0], v[1], v[2], v[3]); }

void APIENTRY normal3f(GLfloat x, GLfloat y, GLfloat z) {
    GLES2_RECORD(normal3f(x, y, z));
    state().normal = {x, y, z};
}

void APIENTRY normal3fv(const GLfloat* v) { normal3f(v[0], v[1], v[2]); }

void APIENTRY texCoord2f(GLfloat s, GLfloat t) {
    GLES2_RECORD(texCoord2f(s, t));
    state().texCoord = {s, t};
}

void APIENTRY texCoord2fv(const GLfloat* v) { texCoord2f(v[0], v[1]); }

}  // namespace gles2
