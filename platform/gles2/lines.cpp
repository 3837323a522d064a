#include "platform/gles2/lines.h"

#include "platform/gles2/draw.h"

#include <cmath>

namespace gles2 {

namespace {


Vertex mix(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    for (int i = 0; i < 4; ++i) v.position[i] = a.position[i] + t * (b.position[i] - a.position[i]);
    for (int i = 0; i < 4; ++i) v.colour[i] = a.colour[i] + t * (b.colour[i] - a.colour[i]);
    for (int i = 0; i < 3; ++i) v.normal[i] = a.normal[i] + t * (b.normal[i] - a.normal[i]);
    for (int i = 0; i < 2; ++i) v.texCoord[i] = a.texCoord[i] + t * (b.texCoord[i] - a.texCoord[i]);
    return v;
}

// Cuts the segment (in clip space) at the near plane, where the
// perspective divide that finds its direction on the screen would fail;
// false when nothing is left in front.
bool clipToNearPlane(Vertex& a, Vertex& b) {
    const float da = a.position[2] + a.position[3], db = b.position[2] + b.position[3];
    if (da < 0.0f && db < 0.0f) return false;
    if (da < 0.0f) a = mix(a, b, da / (da - db));
    if (db < 0.0f) b = mix(b, a, db / (db - da));
    return true;
}

void addBand(std::vector<Vertex>& out, Vertex a, Vertex b, float width, const State& s) {
    if (!clipToNearPlane(a, b)) return;
    const float viewportWidth = float(s.viewport[2]), viewportHeight = float(s.viewport[3]);
    if (a.position[3] <= 0.0f || b.position[3] <= 0.0f || viewportWidth <= 0.0f || viewportHeight <= 0.0f) return;
    const float dx = (b.position[0] / b.position[3] - a.position[0] / a.position[3]) * viewportWidth;
    const float dy = (b.position[1] / b.position[3] - a.position[1] / a.position[3]) * viewportHeight;
    // Half the width in normalized device coordinates, along the minor axis.
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float half = xMajor ? width / viewportHeight : width / viewportWidth;
    const int axis = xMajor ? 1 : 0;
    auto shifted = [&](Vertex v, float direction) {
        v.position[axis] += direction * half * v.position[3];
        return v;
    };
    const Vertex a0 = shifted(a, -1.0f), a1 = shifted(a, 1.0f), b0 = shifted(b, -1.0f), b1 = shifted(b, 1.0f);
    out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
}

}  // namespace

void drawLines(GLenum mode, const std::vector<Vertex>& vertices) {
    const State& s = state();
    const float width = std::max(1.0f, std::round(s.lineWidth));
    if (width == 1.0f) return drawVertices(mode, vertices.data(), vertices.size());
    if (s.lighting) stateError("glEnd", "wide lines are drawn unlit");
    const Matrix clip = multiply(s.matrices.projection(), s.matrices.modelView());
    std::vector<Vertex> projected = vertices;
    for (Vertex& v : projected) v.position = transform(clip, v.position);
    std::vector<Vertex> bands;
    const size_t n = projected.size();
    if (mode == GL_LINES) {
        for (size_t i = 0; i + 1 < n; i += 2) addBand(bands, projected[i], projected[i + 1], width, s);
    } else {
        for (size_t i = 0; i + 1 < n; ++i) addBand(bands, projected[i], projected[i + 1], width, s);
        if (mode == GL_LINE_LOOP && n > 2) addBand(bands, projected[n - 1], projected[0], width, s);
    }
    drawVertices(GL_TRIANGLES, bands.data(), bands.size(), true);
}

}  // namespace gles2
