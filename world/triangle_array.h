// A body's triangles as one interleaved vertex array, three corners per face
// in face order, so that a pass over the body is a single glDrawArrays.
#pragma once
#include <cstdint>
#include <memory>

struct Material;

struct TriangleCorner {
    float position[3];
    float normal[3];    // the vertex normal, or the face normal when faceted
    float texCoord[2];  // diffuse-map coordinate with scale and offset applied
};

// Built at a body's first drawing. Positions never change once a world is
// prepared, and the normals no longer change after the first computeNormals,
// so the array holds for every later pass.
struct TriangleArray {
    std::unique_ptr<TriangleCorner[]> corners;
    int32_t cornerCount = 0;
    const Material* material = nullptr;  // the material it was built for; none yet
    bool reverse = false;                // the winding its normals were computed with
};

// Sends triangles one vertex call at a time and recomputes the normals for
// every pass, as the renderer did before the arrays; the tests and the
// benchmark check the arrays against it.
extern bool drawTrianglesImmediately;
