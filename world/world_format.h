// The world file's vocabulary, in one place for everything that reads or
// writes it (the loader, the world writer, h7 and the format document's
// test): chunk identifiers, what payload each carries, record sizes, text
// limits. Numbers are little-endian; docs/world-format.md tells the rules.
#pragma once
#include <cstddef>
#include <cstdint>

namespace worldformat {

enum ChunkId : uint32_t {
    numberOfObjects = 0x1000,
    numberOfCameras = 0x1001,
    numberOfMaterials = 0x1002,
    numberOfShapes = 0x1003,
    worldAnimationInfo = 0x1004,
    numberOfLights = 0x1005,
    newBody = 0x3100,
    bodyVertices = 0x3101,
    bodyFaces = 0x3102,
    bodyTextureVertices = 0x3103,
    bodyTextureFaces = 0x3104,
    objectTransform = 0x3105,
    bodyMaterial = 0x3106,
    newCamera = 0x3200,
    cameraEye = 0x3201,
    cameraCenter = 0x3202,
    cameraFov = 0x3203,
    newMaterial = 0x3300,
    materialName = 0x3301,
    materialAmbient = 0x3302,
    materialDiffuse = 0x3303,
    materialTransparency = 0x3304,
    materialSelfIlluminated = 0x3305,
    materialTwoSided = 0x3306,
    materialWired = 0x3307,
    materialFaceMap = 0x3308,
    materialSoften = 0x3309,
    diffuseMapChunk = 0x330A,
    reflectionMapChunk = 0x330B,
    environmentMap = 0x330C,
    materialSpecular = 0x330D,
    materialFaceted = 0x330E,
    materialShininess = 0x330F,
    materialGlossy = 0x3310,
    mapName = 0x3400,
    mapFileName = 0x3401,
    mapScale = 0x3402,
    mapOffset = 0x3403,
    newShape = 0x3500,
    numberOfLines = 0x3501,
    shapeTransform = 0x3502,
    newLine = 0x3600,
    lineFlag = 0x3601,
    numberOfPoints = 0x3602,
    linePoints = 0x3603,
    newLight = 0x3700,
    lightType = 0x3701,
    lightEye = 0x3702,
    lightTarget = 0x3703,
    lightColor = 0x3707,
    lightIntensity = 0x3708,
    positionSamples = 0x3800,
    rotationSamples = 0x3801,
    scaleSample = 0x3802,
    endOfWorld = 0x8000,
};

// Chunks come in groups by their high byte: a group's chunks describe one kind
// of record (the world's counts, a body, a camera, ...).
constexpr uint32_t chunkGroup(uint32_t id) { return id & 0xFF00; }

// Value and record sizes in bytes.
constexpr size_t valueSize = 4;  // an int32 or a float32
constexpr size_t vec3Size = 12;  // also a vertex record
constexpr size_t transformSize = 40;
constexpr size_t faceSize = 16;
constexpr size_t textureVertexSize = 8;
constexpr size_t textureFaceSize = 12;
constexpr size_t positionSampleSize = 16;
constexpr size_t rotationSampleSize = 20;
// The values of a rotation sample after its frame.
constexpr int rotationSampleValues = 4;

// Text limits, counting the zero byte.
constexpr int32_t materialNameLimit = 50;
constexpr int32_t mapNameLimit = 100;
constexpr int32_t mapFileNameLimit = 500;

enum class Payload : uint8_t {
    none,           // the identifier alone
    fixed,          // `size` bytes
    text,           // bytes up to a zero byte, `size` at most with it
    countedRecords, // an int32 n, then n records of `size` bytes
    earlierCount,   // records of `size` bytes, as many as an earlier chunk gave
};

struct ChunkShape {
    ChunkId id;
    const char* name;  // as docs/world-format.md names it
    Payload payload;
    size_t size;
};

// Every chunk of the format; any other identifier is not a chunk.
inline constexpr ChunkShape chunkShapes[] = {
    {numberOfObjects, "number of objects", Payload::fixed, valueSize},
    {numberOfCameras, "number of cameras", Payload::fixed, valueSize},
    {numberOfMaterials, "number of materials", Payload::fixed, valueSize},
    {numberOfShapes, "number of shapes", Payload::fixed, valueSize},
    {worldAnimationInfo, "world animation", Payload::fixed, 3 * valueSize},
    {numberOfLights, "number of lights", Payload::fixed, valueSize},
    {newBody, "new body", Payload::none, 0},
    {bodyVertices, "vertices", Payload::countedRecords, vec3Size},
    {bodyFaces, "faces", Payload::countedRecords, faceSize},
    {bodyTextureVertices, "texture vertices", Payload::countedRecords, textureVertexSize},
    {bodyTextureFaces, "texture faces", Payload::earlierCount, textureFaceSize},
    {objectTransform, "object transform", Payload::fixed, transformSize},
    {bodyMaterial, "body material", Payload::fixed, valueSize},
    {newCamera, "camera", Payload::none, 0},
    {cameraEye, "camera eye", Payload::fixed, transformSize},
    {cameraCenter, "camera center", Payload::fixed, transformSize},
    {cameraFov, "camera fov", Payload::fixed, valueSize},
    {newMaterial, "material", Payload::none, 0},
    {materialName, "material name", Payload::text, materialNameLimit},
    {materialAmbient, "ambient", Payload::fixed, vec3Size},
    {materialDiffuse, "diffuse", Payload::fixed, vec3Size},
    {materialTransparency, "transparency", Payload::fixed, valueSize},
    {materialSelfIlluminated, "selfilluminated", Payload::none, 0},
    {materialTwoSided, "twosided", Payload::none, 0},
    {materialWired, "wired", Payload::none, 0},
    {materialFaceMap, "facemap", Payload::none, 0},
    {materialSoften, "soften", Payload::none, 0},
    {diffuseMapChunk, "diffuse map", Payload::none, 0},
    {reflectionMapChunk, "reflection map", Payload::none, 0},
    {environmentMap, "environment map", Payload::none, 0},
    {materialSpecular, "specular", Payload::fixed, vec3Size},
    {materialFaceted, "faceted", Payload::none, 0},
    {materialShininess, "shininess", Payload::fixed, valueSize},
    {materialGlossy, "glossy", Payload::fixed, valueSize},
    {mapName, "map name", Payload::text, mapNameLimit},
    {mapFileName, "map file name", Payload::text, mapFileNameLimit},
    {mapScale, "map scale", Payload::fixed, 2 * valueSize},
    {mapOffset, "map offset", Payload::fixed, 2 * valueSize},
    {newShape, "shape", Payload::none, 0},
    {numberOfLines, "number of lines", Payload::fixed, valueSize},
    {shapeTransform, "shape transform", Payload::fixed, transformSize},
    {newLine, "line", Payload::none, 0},
    {lineFlag, "line flag", Payload::none, 0},
    {numberOfPoints, "number of points", Payload::fixed, valueSize},
    {linePoints, "points", Payload::earlierCount, vec3Size},
    {newLight, "light", Payload::none, 0},
    {lightType, "light type", Payload::fixed, valueSize},
    {lightEye, "light eye", Payload::fixed, transformSize},
    {lightTarget, "light target", Payload::fixed, transformSize},
    {lightColor, "light colour", Payload::fixed, vec3Size},
    {lightIntensity, "light intensity", Payload::fixed, valueSize},
    {positionSamples, "position samples", Payload::countedRecords, positionSampleSize},
    {rotationSamples, "rotation samples", Payload::countedRecords, rotationSampleSize},
    {scaleSample, "scale sample", Payload::none, 0},
    {endOfWorld, "end of world", Payload::none, 0},
};

static_assert(rotationSampleSize == valueSize + rotationSampleValues * valueSize);

}  // namespace worldformat
