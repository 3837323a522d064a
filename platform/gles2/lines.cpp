#include "platform/gles2/lines.h"

#include "platform/gles2/draw.h"
#include "platform/gles2/es.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// Cuts the segment (in clip space) to the view volume, -w <= x, y, z <= w,
// as OpenGL clips a line before it rasterizes it: a line outside the view
// draws nothing, however wide. False when nothing is left.
bool clipToView(Vertex& a, Vertex& b) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {1.0f, -1.0f}) {
            const float da = a.position[3] + side * a.position[axis], db = b.position[3] + side * b.position[axis];
            if (da < 0.0f && db < 0.0f) return false;
            if (da < 0.0f) enter = std::max(enter, da / (da - db));
            else if (db < 0.0f) leave = std::min(leave, da / (da - db));
        }
    if (enter > leave) return false;
    const Vertex from = a;
    if (enter > 0.0f) a = mix(from, b, enter);
    if (leave < 1.0f) b = mix(from, b, leave);
    return true;
}

constexpr int64_t subpixel = 256;

int64_t snapped(float coordinate) { return std::llround(double(coordinate) * double(subpixel)); }

// numerator / denominator rounded up, the denominator positive.
int64_t ceilingOfQuotient(int64_t numerator, int64_t denominator) {
    return numerator >= 0 ? (numerator + denominator - 1) / denominator : -((-numerator) / denominator);
}

// A rectangle in window coordinates and what maps it to ES's normalized
// coordinates while it is the viewport.
struct Area {
    float x, y, width, height;
    void toNormalized(Vertex& v) const {
        v.position = {(v.position[0] - x) / width * 2.0f - 1.0f, (v.position[1] - y) / height * 2.0f - 1.0f,
                      v.position[2], 1.0f};
    }
};

// Whether OpenGL's diamond-exit rule draws the pixel of column `column`
// (along the major axis `major`) that the segment a to b meets there: it
// does where the segment meets the pixel's diamond, |x - xc| + |y - yc| <
// 1/2 about its centre, unless b lies inside it. A segment running more
// along its major axis than across meets a column's diamond where it
// crosses the column's centre line, or else only at an end lying inside one.
bool diamondExitDraws(const Vec4& a, const Vec4& b, int major, float column) {
    const int minor = 1 - major;
    const float centre = column + 0.5f;
    float centreMinor;
    if ((a[major] - centre) * (b[major] - centre) <= 0.0f) {
        const float crossing = a[minor] + (centre - a[major]) / (b[major] - a[major]) * (b[minor] - a[minor]);
        centreMinor = std::floor(crossing) + 0.5f;
    } else if (std::floor(a[major]) == column) {
        centreMinor = std::floor(a[minor]) + 0.5f;
        if (std::fabs(a[major] - centre) + std::fabs(a[minor] - centreMinor) >= 0.5f) return false;
    } else {
        return false;
    }
    return std::fabs(b[major] - centre) + std::fabs(b[minor] - centreMinor) >= 0.5f;
}

// The clipped segment in window coordinates (depth in normalized ones), then
// the band `width` pixels across its minor axis (up and down for a segment
// running more across than up) over the pixels along its major axis that a
// line 1 pixel wide draws: each column (row) of the band holds the pixel
// that line, lowered by (width - 1) / 2, draws there and the rest of `width`
// above it (to its right): the pixels whose centres lie within width / 2 of
// the segment across its minor axis. It is drawn as runs of columns that start on the
// same pixel, each a rectangle on the pixels' edges, so that no rasterizer
// rounds an edge that passes near a pixel's centre its own way.
void addBand(std::vector<Vertex>& out, Vertex a, Vertex b, float width, const Area& view) {
    if (!clipToView(a, b)) return;
    for (Vertex* v : {&a, &b}) {
        const float w = v->position[3];
        v->position = {view.x + (v->position[0] / w + 1.0f) * 0.5f * view.width,
                       view.y + (v->position[1] / w + 1.0f) * 0.5f * view.height, v->position[2] / w, 1.0f};
    }
    const Vec4 &pa = a.position, &pb = b.position;
    const int major = std::fabs(pb[0] - pa[0]) >= std::fabs(pb[1] - pa[1]) ? 0 : 1, minor = 1 - major;
    if (pb[major] == pa[major]) return;  // a point: it draws nothing
    // Every column between the ends' columns; each end's by the rule.
    const float columnA = std::floor(pa[major]), columnB = std::floor(pb[major]);
    float low = std::min(columnA, columnB), high = std::max(columnA, columnB);
    if (!diamondExitDraws(pa, pb, major, low)) low += 1.0f;
    if (high >= low && !diamondExitDraws(pa, pb, major, high)) high -= 1.0f;
    // The lowest pixel of a column: the first whose centre lies above the
    // band's lower edge, width / 2 below the segment, with the ends on a
    // grid of 1/256 pixel, as Mesa's rasterizer places them (its 8 subpixel
    // bits), in exact sums of those units. A centre on the edge is taken as
    // there: where the edge is a bottom or a left one (the band's lower
    // edge, but for a band rising to the right, whose lower edge is a right one).
    int64_t from = snapped(pa[major]), to = snapped(pb[major]), fromAcross = snapped(pa[minor]),
            toAcross = snapped(pb[minor]);
    if (to < from) {
        std::swap(from, to);
        std::swap(fromAcross, toAcross);
    }
    const int64_t run = std::max<int64_t>(to - from, 1), rise = to > from ? toAcross - fromAcross : 0;
    const int64_t lowerEdge = fromAcross - int64_t(width) * subpixel / 2 - subpixel / 2;
    const bool edgeTaken = major == 1 || rise <= 0;
    auto lowest = [&](float column) {
        const int64_t centre = int64_t(column) * subpixel + subpixel / 2;
        const int64_t numerator = lowerEdge * run + (centre - from) * rise, denominator = subpixel * run;
        return double(edgeTaken ? ceilingOfQuotient(numerator, denominator)
                                : ceilingOfQuotient(numerator + 1, denominator));
    };
    auto corner = [&](float along, double across) {
        Vertex v = mix(a, b, std::clamp((along - pa[major]) / (pb[major] - pa[major]), 0.0f, 1.0f));
        v.position[major] = along;
        v.position[minor] = float(across);
        return v;
    };
    for (float start = low, end = low; start <= high; start = end) {
        const double bottom = lowest(start);
        for (end = start + 1.0f; end <= high && lowest(end) == bottom;) end += 1.0f;
        const Vertex v0 = corner(start, bottom), v1 = corner(end, bottom), v2 = corner(end, bottom + width),
                     v3 = corner(start, bottom + width);
        out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    }
}

}  // namespace

void drawLines(GLenum mode, const std::vector<Vertex>& vertices) {
    const State& s = state();
    const float width = std::clamp(std::round(s.lineWidth), 1.0f, widestLine);
    if (s.lighting) stateError("glEnd", "wide lines are drawn unlit");
    const Area view{float(s.viewport[0]), float(s.viewport[1]), float(s.viewport[2]), float(s.viewport[3])};
    if (view.width <= 0.0f || view.height <= 0.0f) return;
    const Matrix clip = multiply(s.matrices.projection(), s.matrices.modelView());
    std::vector<Vertex> projected = vertices;
    for (Vertex& v : projected) v.position = transform(clip, v.position);
    std::vector<Vertex> bands;
    const size_t n = projected.size();
    if (mode == GL_LINES) {
        for (size_t i = 0; i + 1 < n; i += 2) addBand(bands, projected[i], projected[i + 1], width, view);
    } else {
        for (size_t i = 0; i + 1 < n; ++i) addBand(bands, projected[i], projected[i + 1], width, view);
        if (mode == GL_LINE_LOOP && n > 2) addBand(bands, projected[n - 1], projected[0], width, view);
    }
    if (bands.empty()) return;
    // A band reaches past the viewport by up to half its width, and OpenGL
    // draws those pixels too: ES draws it in a viewport grown by that much.
    const float margin = std::ceil(width * 0.5f) + 1.0f;
    const Area grown{view.x - margin, view.y - margin, view.width + 2.0f * margin, view.height + 2.0f * margin};
    for (Vertex& v : bands) grown.toNormalized(v);
    es.Viewport(GLint(grown.x), GLint(grown.y), GLsizei(grown.width), GLsizei(grown.height));
    drawVertices(GL_TRIANGLES, bands.data(), bands.size(), true);
    es.Viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
}

}  // namespace gles2
