// A mesh: vertices, texture coordinates and triangles drawn with one material.
#pragma once
#include "world/node.h"
#include "world/triangle_array.h"
#include "shared/vec3.h"

#include <cstdint>
#include <memory>

struct Material;

struct Vertex {
    Vec3 position;
    Vec3 normal;  // zero until computeNormals
};

struct TextureVertex {
    float u = 0.0f;
    float v = 0.0f;
};

struct Face {
    int32_t vertexIndices[3] = {0, 0, 0};
    int32_t textureVertexIndices[3] = {0, 0, 0};
    Vec3 normal;
    Material* material = nullptr;  // kept; drawing uses the body's material
};

struct Body {
    Node node;  // pose and position track
    std::unique_ptr<Vertex[]> vertices;
    std::unique_ptr<TextureVertex[]> textureVertices;
    bool hasTextureVertices = false;
    Material* material = nullptr;
    std::unique_ptr<Face[]> faces;
    int32_t vertexCount = 0;
    int32_t faceCount = 0;  // also the number of texture faces in the file
    int32_t textureVertexCount = 0;
    TriangleArray triangles;  // what drawTriangles sends; built at the first drawing

    void allocateVertices(int32_t n);
    void setVertex(int32_t i, float x, float y, float z);
    void allocateFaces(int32_t n);
    void setFaceVertices(int32_t i, int32_t a, int32_t b, int32_t c);
    void setFaceTextureVertices(int32_t i, int32_t a, int32_t b, int32_t c);
    void allocateTextureVertices(int32_t n);
    void setMaterial(Material* m);

    // Face normals afresh, vertex normals accumulated onto what they hold;
    // reverse flips the winding (two-sided materials).
    void computeNormals(bool reverse);

    // Moves the node to timeMs (nothing without a material: such a body is
    // never drawn, so its track stands still).
    void advance(int32_t timeMs);
    // Draws the body with its material at its node's pose (nothing without a
    // material).
    void draw(TriangleSubmission submission = TriangleSubmission::arrays);
    // One pass over the triangles with the current state.
    void drawTriangles(TriangleSubmission submission = TriangleSubmission::arrays);
};
