/*
 * Keeps the client's vertex, normal and texture coordinate pointers in state().arrays and draws
 * from them. The enable and pointer calls only store settings; the memory behind a pointer is read
 * when drawArrays runs, so it must still be valid then. Triangle modes go straight to
 * drawClientArrays, while line modes are first copied into Vertex records for drawLines. Pushing
 * and popping saves and restores the whole set of arrays.
 */
#include "platform/gles2/arrays.h"

#include "platform/gles2/draw.h"
#include "platform/gles2/immediate.h"
#include "platform/gles2/lines.h"
#include "platform/gles2/lists.h"
#include "platform/gles2/state.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gles2 {

namespace {

ClientArray* clientArray(GLenum array) {
    ClientArrays& a = state().arrays;
    switch (array) {
    case GL_VERTEX_ARRAY: return &a.vertex;
    case GL_NORMAL_ARRAY: return &a.normal;
    case GL_TEXTURE_COORD_ARRAY: return &a.texCoord;
    default: return nullptr;
    }
}

void setClientState(GLenum array, bool enabled, const char* function) {
    ClientArray* a = clientArray(array);
    if (!a) return stateError(function, "an array the layer does not have");
    a->enabled = enabled;
}

// A stride of 0 means tightly packed and is replaced here by the element's size in bytes, so the
// drawing code can step by a.stride as it is: size 3 gives 12. A rejected type leaves the earlier
// pointer in place.
void setPointer(ClientArray& a, GLint size, GLenum type, GLsizei stride, const GLvoid* pointer, const char* function) {
    if (type != GL_FLOAT) return stateError(function, "a type other than GL_FLOAT");
    a.size = size;
    a.stride = stride ? stride : GLsizei(size * sizeof(GLfloat));
    a.pointer = static_cast<const unsigned char*>(pointer);
}

// Copies at most N floats of one element over `out`. A disabled array leaves `out` alone and a
// short element leaves its tail, so the caller's defaults survive: a position of size 3 keeps w =
// 1.
template <size_t N>
void read(const ClientArray& a, GLint index, std::array<float, N>& out) {
    if (!a.enabled) return;
    const unsigned char* at = a.pointer + size_t(index) * size_t(a.stride);
    std::memcpy(out.data(), at, sizeof(float) * size_t(std::min<GLint>(a.size, GLint(N))));
}

// Outlives the call so that its allocation is reused by the next line draw.
std::vector<Vertex> gathered;

}  // namespace

void APIENTRY enableClientState(GLenum array) { setClientState(array, true, "glEnableClientState"); }
void APIENTRY disableClientState(GLenum array) { setClientState(array, false, "glDisableClientState"); }

void APIENTRY vertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    setPointer(state().arrays.vertex, size, type, stride, pointer, "glVertexPointer");
}

void APIENTRY normalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
    setPointer(state().arrays.normal, 3, type, stride, pointer, "glNormalPointer");
}

void APIENTRY texCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    setPointer(state().arrays.texCoord, size, type, stride, pointer, "glTexCoordPointer");
}

void APIENTRY drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (recording()) return stateError("glDrawArrays", "inside a display list");
    if (insideBegin()) return stateError("glDrawArrays", "inside glBegin");
    const State& s = state();
    // Positions come from the vertex array alone, so nothing can be drawn without it. A positive
    // count also matters to drawClientArrays, which works with count - 1.
    if (!s.arrays.vertex.enabled || first < 0 || count <= 0) return;
    if (mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN)
        return drawClientArrays(mode, first, count);
    if (mode != GL_LINES && mode != GL_LINE_STRIP && mode != GL_LINE_LOOP)
        return stateError("glDrawArrays", "a primitive the layer draws only between glBegin and glEnd");
    // Lines are drawn by the layer itself (wide ones as quads): their vertices are gathered.
    gathered.assign(size_t(count), Vertex{{0, 0, 0, 1}, s.colour, s.normal, s.texCoord});
    for (GLsizei i = 0; i < count; ++i) {
        Vertex& v = gathered[size_t(i)];
        read(s.arrays.vertex, first + i, v.position);
        read(s.arrays.normal, first + i, v.normal);
        read(s.arrays.texCoord, first + i, v.texCoord);
    }
    drawLines(mode, gathered);
}

void APIENTRY pushClientAttrib(GLbitfield mask) {
    if (!(mask & GL_CLIENT_VERTEX_ARRAY_BIT)) stateError("glPushClientAttrib", "only the vertex arrays are kept");
    State& s = state();
    if (s.clientStack.size() >= 16) return stateError("glPushClientAttrib", "stack overflow");
    s.clientStack.push_back(s.arrays);
}

void APIENTRY popClientAttrib() {
    State& s = state();
    if (s.clientStack.empty()) return stateError("glPopClientAttrib", "stack underflow");
    // Brings back the enabled flags along with the pointers, sizes and strides; the vertex data
    // itself was never copied.
    s.arrays = s.clientStack.back();
    s.clientStack.pop_back();
}

}  // namespace gles2
