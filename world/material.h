// Surface description of a body: colours, flags and up to two image maps.
#pragma once
#include "shared/vec3.h"

#include <cstdint>
#include <memory>

constexpr int mapNameSize = 50;
constexpr int mapFileNameSize = 500;
constexpr int materialNameSize = 50;

struct TextureMap {
    float uScale = 1.0f;
    float vScale = 1.0f;
    float uOffset = 0.0f;  // added after scaling
    float vOffset = 0.0f;
    char name[mapNameSize] = {};
    char fileName[mapFileNameSize] = {};  // image loaded after the world
    int32_t texture = 0;                  // texture number of fileName
};

struct Material {
    Vec3 diffuse;
    Vec3 ambient;
    Vec3 specular;
    bool selfIlluminated = false;
    bool twoSided = false;  // no back-face culling
    bool wired = false;
    bool faceMap = false;
    bool soften = false;
    bool faceted = false;   // lit with face normals
    bool hasReflectionMap = false;
    bool hasDiffuseMap = false;
    float glossy = 0.0f;
    float shininess = 0.0f;
    float opacity = 0.0f;   // a file without transparency leaves it at 0.0
    char name[materialNameSize] = {};
    std::unique_ptr<TextureMap> diffuseMap;     // present when hasDiffuseMap
    std::unique_ptr<TextureMap> reflectionMap;  // present when hasReflectionMap
};
