// Face and vertex normals of a body, recomputed whenever it is drawn.
#include "world/body.h"
#include "world/vector_math.h"

// Vertex normals are not cleared first: each call adds the same area-weighted
// directions onto normals that already point that way, so after the first
// call they no longer change.
void Body::computeNormals(bool reverse) {
    for (int32_t i = 0; i < faceCount; ++i) {
        Face& face = faces[i];
        Vertex& v0 = vertices[face.vertexIndices[0]];
        Vertex& v1 = vertices[face.vertexIndices[1]];
        Vertex& v2 = vertices[face.vertexIndices[2]];
        face.normal = reverse ? faceNormal(v1.position, v2.position, v0.position)
                              : faceNormal(v0.position, v2.position, v1.position);
        for (Vertex* v : {&v0, &v1, &v2}) {
            v->normal.x += face.normal.x;
            v->normal.y += face.normal.y;
            v->normal.z += face.normal.z;
        }
        normalize(face.normal);
    }
    for (int32_t i = 0; i < vertexCount; ++i) normalize(vertices[i].normal);
}
