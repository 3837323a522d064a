// Builds world files from plain values, chunk by chunk, in the order the
// calls come: tests, content generators and model importers write worlds
// through it. It writes what it is told, valid or not; keeping the order
// rules of the format is up to the caller.
//
//   WorldWriter w;
//   w.objectCount(1).materialCount(1);
//   w.newMaterial().diffuse({1, 0, 0});
//   w.newBody().vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).faces({{0, 0, 1, 2}}).bodyMaterial(0);
//   w.save("red.wld");
#pragma once
#include "world/body.h"
#include "world/node.h"
#include "shared/vec3.h"

#include <cstdint>
#include <string>
#include <vector>

struct FaceRecord {
    int32_t material = 0;
    int32_t a = 0, b = 0, c = 0;  // vertex indices
};

struct TextureFaceRecord {
    int32_t a = 0, b = 0, c = 0;  // texture-vertex indices
};

class WorldWriter {
public:
    // World chunks.
    WorldWriter& objectCount(int32_t n);
    WorldWriter& cameraCount(int32_t n);
    WorldWriter& materialCount(int32_t n);
    WorldWriter& shapeCount(int32_t n);
    WorldWriter& animationInfo(int32_t startFrame, int32_t numOfFrames, int32_t framesPerSecond);
    WorldWriter& lightCount(int32_t n);

    // Body chunks.
    WorldWriter& newBody();
    WorldWriter& vertices(const std::vector<Vec3>& positions);
    WorldWriter& faces(const std::vector<FaceRecord>& records);
    WorldWriter& textureVertices(const std::vector<TextureVertex>& records);
    // One record per face of the body; the chunk carries no count.
    WorldWriter& textureFaces(const std::vector<TextureFaceRecord>& records);
    WorldWriter& objectTransform(const Transform& transform);
    WorldWriter& bodyMaterial(int32_t index);

    // Camera chunks (the loader keeps only the positions).
    WorldWriter& newCamera();
    WorldWriter& cameraEye(const Transform& transform);
    WorldWriter& cameraCenter(const Transform& transform);
    WorldWriter& cameraFov(float fov);

    // Material chunks.
    WorldWriter& newMaterial();
    WorldWriter& materialName(const std::string& name);
    WorldWriter& ambient(const Vec3& rgb);
    WorldWriter& diffuse(const Vec3& rgb);
    WorldWriter& transparency(float t);
    WorldWriter& selfIlluminated();
    WorldWriter& twoSided();
    WorldWriter& wired();
    WorldWriter& faceMap();
    WorldWriter& soften();
    WorldWriter& diffuseMap();
    WorldWriter& reflectionMap();
    WorldWriter& environmentMap();
    WorldWriter& specular(const Vec3& rgb);
    WorldWriter& faceted();
    WorldWriter& shininess(float value);
    WorldWriter& glossy(float value);

    // Map chunks: they fill the map that the last diffuse or reflection map
    // chunk opened.
    WorldWriter& mapName(const std::string& name);
    WorldWriter& mapFileName(const std::string& fileName);
    WorldWriter& mapScale(float u, float v);
    WorldWriter& mapOffset(float u, float v);

    // Shape and line chunks.
    WorldWriter& newShape();
    WorldWriter& lineCount(int32_t n);
    WorldWriter& shapeTransform(const Transform& transform);
    WorldWriter& newLine();
    WorldWriter& lineFlag();
    WorldWriter& pointCount(int32_t n);
    // One record per point of the line; the chunk carries no count.
    WorldWriter& points(const std::vector<Vec3>& positions);

    // Light chunks.
    WorldWriter& newLight();
    WorldWriter& lightType(int32_t type);
    WorldWriter& lightEye(const Transform& transform);
    WorldWriter& lightTarget(const Transform& transform);
    WorldWriter& lightColor(const Vec3& rgb);
    WorldWriter& lightIntensity(float intensity);

    // Sample chunks, for the track the last body, camera eye or centre, or
    // light eye or target chunk selected. Records go into the file in the
    // order given; a valid file gives them last frame first.
    WorldWriter& positionSamples(const std::vector<PositionSample>& records);
    WorldWriter& rotationSamples(const std::vector<RotationSample>& records);
    WorldWriter& scaleSample();
    WorldWriter& endOfWorld();

    // Raw pieces, for identifiers outside the format and for damaged files.
    WorldWriter& id(uint32_t chunkId);
    WorldWriter& int32(int32_t value);
    WorldWriter& float32(float value);
    WorldWriter& vec3(const Vec3& v);
    // A text with its zero byte.
    WorldWriter& text(const std::string& value);
    WorldWriter& rawBytes(const std::vector<unsigned char>& bytes);

    const std::vector<unsigned char>& bytes() const { return data; }
    // Writes the bytes to path; false when the file could not be written.
    bool save(const std::string& path) const;

private:
    WorldWriter& transform(const Transform& transform);

    std::vector<unsigned char> data;
};
