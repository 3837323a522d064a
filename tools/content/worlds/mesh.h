// Triangle meshes for the sample worlds. Every vertex carries its own texture coordinate, so a
// face's texture-vertex indices equal its vertex indices. Faces wind counter-clockwise seen
// from the side their normal points to (the front face the player lights and does not cull).
#pragma once

#include <array>
#include <vector>

#include "world/body.h"
#include "shared/vec3.h"

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<TextureVertex> textureVertices;
    std::vector<std::array<int, 3>> triangles;

    // Appends the vertices and faces of `other`.
    void append(const Mesh &other);
    // Adds a vertex and returns its index.
    int vertex(Vec3 position, float u, float v);
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float k);
Vec3 cross(Vec3 a, Vec3 b);
Vec3 normalized(Vec3 v);

// A box centred on `centre` with the given full size; each face maps the whole texture.
Mesh box(Vec3 centre, Vec3 size);
// A UV sphere: u runs around, v from pole to pole.
Mesh sphere(Vec3 centre, float radius, int slices, int stacks);
// A ring doughnut lying in the x-z plane.
Mesh torus(Vec3 centre, float ringRadius, float tubeRadius, int segments, int sides);
// A flat square facing up, the texture repeated `repeat` times across it.
Mesh floorPlane(Vec3 centre, float size, int divisions, float repeat);
// The twenty faces of an icosahedron; with `subdivisions` > 0 a smoother geodesic ball.
Mesh icosphere(Vec3 centre, float radius, int subdivisions);
// A tube along the z axis from z0 to z1, seen from inside (faces point to the axis); the
// texture wraps `textureTurns` times around it.
Mesh tunnelSegment(float radius, float z0, float z1, int sides, float textureTurns);
// A round rod between two points.
Mesh rod(Vec3 from, Vec3 to, float radius, int sides);
// A wavy vertical banner of width `width`, its lower edge at `base`, rippling along x.
Mesh banner(Vec3 base, float width, float height, int columns, float waves);

// The mesh turned by `degrees` about `axis` through the origin (right-handed), then moved by `offset`.
Mesh turned(const Mesh &mesh, Vec3 axis, float degrees, Vec3 offset = {});
