// The allocation operations of the world model: every array is made once,
// with the count that the file announces, from default elements.
#include "world/world.h"

namespace {

// n default elements; no storage for an empty array.
template <typename T>
std::unique_ptr<T[]> allocate(int32_t n) {
    // A negative n must not reach size_t, where it would wrap to a huge size; it gives null, like
    // 0.
    return n > 0 ? std::make_unique<T[]>(size_t(n)) : nullptr;
}

}  // namespace

void AnimationTrack::allocatePositionSamples(int32_t n) {
    // Stored even when n is negative: samplePosition returns at once for a count of 0 or less, so
    // the null array is not read.
    positionSampleCount = n;
    positionSamples = allocate<PositionSample>(n);
}

void AnimationTrack::allocateRotationSamples(int32_t n) {
    rotationSampleCount = n;
    rotationSamples = allocate<RotationSample>(n);
}

void Body::allocateVertices(int32_t n) {
    vertexCount = n;
    vertices = allocate<Vertex>(n);
}

void Body::setVertex(int32_t i, float x, float y, float z) { vertices[i].position = {x, y, z}; }

void Body::allocateFaces(int32_t n) {
    faceCount = n;
    faces = allocate<Face>(n);
}

// Expects i below faceCount and a, b, c below vertexCount, since computeNormals indexes vertices
// with them directly.
void Body::setFaceVertices(int32_t i, int32_t a, int32_t b, int32_t c) {
    int32_t* indices = faces[i].vertexIndices;
    indices[0] = a;
    indices[1] = b;
    indices[2] = c;
}

void Body::setFaceTextureVertices(int32_t i, int32_t a, int32_t b, int32_t c) {
    int32_t* indices = faces[i].textureVertexIndices;
    indices[0] = a;
    indices[1] = b;
    indices[2] = c;
}

void Body::allocateTextureVertices(int32_t n) {
    textureVertexCount = n;
    textureVertices = allocate<TextureVertex>(n);
}

// Keeps the pointer, not a copy: it dangles if allocateMaterials later replaces the array m lies
// in.
void Body::setMaterial(Material* m) { material = m; }

void Line::allocatePoints(int32_t n) {
    vertexCount = n;
    vertices = allocate<Vertex>(n);
}

void Shape::allocateLines(int32_t n) {
    lineCount = n;
    lines = allocate<Line>(n);
}

void World::allocateBodies(int32_t n) {
    bodyCount = n;
    bodies = allocate<Body>(n);
}

void World::allocateCameras(int32_t n) {
    cameraCount = n;
    cameras = allocate<Camera>(n);
}

void World::allocateMaterials(int32_t n) {
    materialCount = n;
    materials = allocate<Material>(n);
}

void World::allocateShapes(int32_t n) {
    shapeCount = n;
    shapes = allocate<Shape>(n);
}

// The first call drops the eight lights a new World holds; lightCount was 0 for them, so loops
// like advanceMotion's passed them over.
void World::allocateLights(int32_t n) {
    lightCount = n;
    lights = allocate<Light>(n);
}
