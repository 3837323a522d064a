// Loads a world from arbitrary bytes, then touches everything the renderer
// indexes without checking: face vertices (normals), position keys and line
// points. (Texture vertices are looked up with a check: a missing one is
// drawn as (0, 0).)
#include "world/loader.h"
#include "world/world.h"

#include <cstddef>
#include <cstdint>

namespace {

void play(Node& node) {
    for (int32_t ms : {0, 40, 1000, 100000}) {
        node.samplePosition(ms);
    }
}

float touchLinePoints(const Shape& shape) {
    float sum = 0.0f;
    for (int32_t l = 0; l < shape.lineCount; ++l) {
        const Line& line = shape.lines[l];
        for (int32_t p = 0; p < line.vertexCount; ++p) sum += line.vertices[p].position.x;
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World world;
    if (!readWorldBytes(world, data, size, "fuzz.wld").ok()) return 0;
    world.rescale();
    volatile float sink = 0.0f;
    for (int32_t i = 0; i < world.bodyCount; ++i) {
        Body& body = world.bodies[i];
        body.computeNormals(body.material && body.material->twoSided);
        play(body.node);
    }
    for (int32_t i = 0; i < world.cameraCount; ++i) {
        play(world.cameras[i].eye);
        play(world.cameras[i].center);
    }
    for (int32_t i = 0; i < world.lightCount; ++i) play(world.lights[i].eye);
    for (int32_t i = 0; i < world.shapeCount; ++i) sink = sink + touchLinePoints(world.shapes[i]);
    return 0;
}
