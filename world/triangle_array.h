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

// How a pass sends a body's triangles: from its array (always, in the
// player), or one vertex call at a time with the normals computed afresh for
// every pass, the plain way the arrays must match (tests, benchmark).
enum class TriangleSubmission : uint8_t { arrays, vertexByVertex };
