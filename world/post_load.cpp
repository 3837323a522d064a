// Preparation of a loaded world: positions in units of its extent, then the
// images of its materials' maps.
#include "media/texture.h"
#include "world/world.h"

namespace {

void divide(Vec3& v, float extent) {
    v.x /= extent;
    v.y /= extent;
    v.z /= extent;
}

void divideSamples(AnimationTrack& track, float extent) {
    for (int32_t i = 0; i < track.positionSampleCount; ++i) divide(track.positionSamples[i].position, extent);
}

}  // namespace

// Line points are divided too, though they never fed the extent. A world
// with no coordinate above zero has nothing to scale by and stays as read.
void World::rescale() {
    if (!(extent > 0.0f)) return;
    for (int32_t i = 0; i < lightCount; ++i) {
        Light& light = lights[i];
        divide(light.target.transform.position, extent);
        divide(light.eye.transform.position, extent);
        divideSamples(light.eye.track, extent);
        divideSamples(light.target.track, extent);
    }
    for (int32_t i = 0; i < cameraCount; ++i) {
        Camera& camera = cameras[i];
        divide(camera.eye.transform.position, extent);
        divide(camera.center.transform.position, extent);
        divideSamples(camera.eye.track, extent);
        divideSamples(camera.center.track, extent);
    }
    for (int32_t i = 0; i < bodyCount; ++i) {
        Body& body = bodies[i];
        divide(body.node.transform.position, extent);
        divideSamples(body.node.track, extent);
        for (int32_t j = 0; j < body.vertexCount; ++j) divide(body.vertices[j].position, extent);
    }
    for (int32_t i = 0; i < shapeCount; ++i) {
        Shape& shape = shapes[i];
        divide(shape.transform.position, extent);
        for (int32_t j = 0; j < shape.lineCount; ++j) {
            Line& line = shape.lines[j];
            for (int32_t k = 0; k < line.vertexCount; ++k) divide(line.vertices[k].position, extent);
        }
    }
}

// Texture numbers are handed out in call order: materials in array order,
// the diffuse map before the reflection map.
void World::loadMaterialTextures() {
    for (int32_t i = 0; i < materialCount; ++i) {
        Material& material = materials[i];
        if (material.hasDiffuseMap) material.diffuseMap->texture = loadTexture(material.diffuseMap->fileName);
        if (material.hasReflectionMap) material.reflectionMap->texture = loadTexture(material.reflectionMap->fileName);
    }
}
