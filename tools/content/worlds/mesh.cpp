/*
 * Generates solids as indexed triangle meshes. Apart from box and icosphere, a shape is one
 * function from (s, t) to a point, which grid samples into vertices, texture coordinates and
 * faces; box joins six grids with append, and icosphere splits triangles instead. Since grid fixes
 * the winding, a place function must run s to the right and t upwards as seen from the visible
 * side, or its faces turn away.
 */
#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {
constexpr float pi = 3.14159265f;
}

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalized(Vec3 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged instead of being divided by 0.
    return length > 0.0f ? v * (1.0f / length) : v;
}

void Mesh::append(const Mesh &other) {
    // Taken before the insertion, so the new faces point at the new vertices: with 4 vertices
    // present, {0, 1, 3} becomes {4, 5, 7}. other must be a different mesh, as the lists grow
    // while it is read.
    int offset = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    textureVertices.insert(textureVertices.end(), other.textureVertices.begin(), other.textureVertices.end());
    for (const auto &t : other.triangles) triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
}

int Mesh::vertex(Vec3 position, float u, float v) {
    vertices.push_back(position);
    textureVertices.push_back({u, v});
    return static_cast<int>(vertices.size()) - 1;
}

namespace {

// A grid of (columns + 1) x (rows + 1) vertices from `place(s, t)`, s and t in 0..1; the quads
// face the side from which s runs right and t runs up.
template <typename Place>
Mesh grid(int columns, int rows, float uRepeat, float vRepeat, Place place) {
    Mesh mesh;
    // Both ends are included, so a shape closed around s has two vertices at each seam point, with
    // u = 0 and u = uRepeat; sharing one would run the texture backwards across the last column.
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            float s = static_cast<float>(i) / columns;
            float t = static_cast<float>(j) / rows;
            mesh.vertex(place(s, t), s * uRepeat, t * vRepeat);
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            int a = j * (columns + 1) + i;
            int b = a + 1;
            int c = a + columns + 1;
            int d = c + 1;
            mesh.triangles.push_back({a, b, d});
            mesh.triangles.push_back({a, d, c});
        }
    return mesh;
}

}  // namespace

Mesh box(Vec3 centre, Vec3 size) {
    Vec3 h = size * 0.5f;
    // Each face: its centre direction and the two directions its texture runs along.
    const Vec3 faces[6][3] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    Mesh mesh;
    // right × up equals the normal in each row, which turns the faces outwards. Faces share no
    // vertices, so each keeps its own texture corners: 24 vertices in all.
    for (const auto &f : faces) {
        Vec3 normal = f[0], right = f[1], up = f[2];
        auto scale = [&](Vec3 d) { return Vec3{d.x * h.x, d.y * h.y, d.z * h.z}; };
        mesh.append(grid(1, 1, 1, 1, [&](float s, float t) {
            return centre + scale(normal) + scale(right) * (2 * s - 1) + scale(up) * (2 * t - 1);
        }));
    }
    return mesh;
}

Mesh sphere(Vec3 centre, float radius, int slices, int stacks) {
    return grid(slices, stacks, 1, 1, [&](float s, float t) {
        // The minus sign makes s run to the right seen from outside; without it the ball would
        // face inwards. At the poles a whole row falls on one point, so one triangle of each quad
        // there has no area.
        float around = -s * 2 * pi;
        float latitude = (t - 0.5f) * pi;
        return centre + Vec3{std::cos(latitude) * std::cos(around), std::sin(latitude), std::cos(latitude) * std::sin(around)} * radius;
    });
}

Mesh torus(Vec3 centre, float ringRadius, float tubeRadius, int segments, int sides) {
    return grid(segments, sides, 4, 1, [&](float s, float t) {
        float around = -s * 2 * pi;
        float tube = t * 2 * pi;
        float r = ringRadius + tubeRadius * std::cos(tube);
        return centre + Vec3{r * std::cos(around), tubeRadius * std::sin(tube), r * std::sin(around)};
    });
}

Mesh floorPlane(Vec3 centre, float size, int divisions, float repeat) {
    return grid(divisions, divisions, repeat, repeat, [&](float s, float t) {
        // t runs towards -z, which makes the face look up; +z would turn it down.
        return centre + Vec3{(s - 0.5f) * size, 0, (0.5f - t) * size};
    });
}

Mesh icosphere(Vec3 centre, float radius, int subdivisions) {
    const float g = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> points = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                                {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    // The subdivision works on a unit ball; radius and centre are applied at the end.
    for (Vec3 &p : points) p = normalized(p);
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < subdivisions; ++level) {
        // Neighbouring faces walk their shared edge in opposite directions, so the sorted key
        // finds the middle already made and no duplicate vertex appears. The first level turns 12
        // points and 20 faces into 42 and 80.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            // Pushing the middle out to the unit ball rounds the shape; otherwise the faces would
            // just be split flat.
            points.push_back(normalized((points[a] + points[b]) * 0.5f));
            return middles[key] = static_cast<int>(points.size()) - 1;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto &f : faces) {
            int ab = middle(f[0], f[1]);
            int bc = middle(f[1], f[2]);
            int ca = middle(f[2], f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = finer;
    }
    Mesh mesh;
    for (const Vec3 &p : points) mesh.vertex(centre + p * radius, 0.5f + std::atan2(p.z, p.x) / (2 * pi), 0.5f + p.y * 0.5f);
    mesh.triangles = faces;
    return mesh;
}

Mesh tunnelSegment(float radius, float z0, float z1, int sides, float textureTurns) {
    float direction = z1 < z0 ? 1.0f : -1.0f;  // keeps the faces turned to the axis either way
    return grid(sides, 1, textureTurns, 1, [&](float s, float t) {
        float around = direction * s * 2 * pi;
        return Vec3{radius * std::cos(around), radius * std::sin(around), z0 + (z1 - z0) * t};
    });
}

Mesh rod(Vec3 from, Vec3 to, float radius, int sides) {
    Vec3 axis = to - from;
    Vec3 direction = normalized(axis);
    // The cross product needs a helper that is not parallel to the axis. A vertical rod takes x:
    // axis (0, 2, 0) gives side (0, 0, -1) and other (-1, 0, 0).
    Vec3 helper = std::fabs(direction.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 side = normalized(cross(axis, helper));
    Vec3 other = normalized(cross(axis, side));
    return grid(sides, 1, 1, 1, [&](float s, float t) {
        float around = s * 2 * pi;
        return from + axis * t + (side * std::cos(around) + other * std::sin(around)) * radius;
    });
}

Mesh banner(Vec3 base, float width, float height, int columns, float waves) {
    return grid(columns, 4, 1, 1, [&](float s, float t) {
        // The final s holds the s = 0 edge still and lets the waves grow towards the other edge,
        // up to 0.15 of the width.
        float ripple = 0.15f * width * std::sin(s * waves * 2 * pi) * s;
        return base + Vec3{(s - 0.5f) * width, t * height, ripple};
    });
}

Mesh turned(const Mesh &mesh, Vec3 axis, float degrees, Vec3 offset) {
    Vec3 k = normalized(axis);
    float angle = degrees * pi / 180.0f;
    float c = std::cos(angle), s = std::sin(angle);
    // The copy keeps faces and texture coordinates, and a rotation leaves the winding intact. axis
    // must not be zero.
    Mesh result = mesh;
    for (Vec3 &v : result.vertices) {
        // Rodrigues' rotation: v cos + (k × v) sin + k (k · v)(1 − cos).
        float along = k.x * v.x + k.y * v.y + k.z * v.z;
        // A quarter turn about y takes (1, 0, 0) to (0, 0, -1), and offset is added after that.
        v = v * c + cross(k, v) * s + k * (along * (1 - c)) + offset;
    }
    return result;
}
