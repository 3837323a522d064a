// An assimp scene as a world: meshes become bodies (triangles only) with
// their materials, cameras and lights keep their places and tracks; a model
// without a camera or without lights gets one that shows it.
#pragma once
#include "tools/worldwriter/world_writer.h"

#include <assimp/scene.h>

#include <string>
#include <vector>

struct ConversionChoices {
    std::string model;  // named in warnings; its extension tells the format
    bool frameCamera = true;
    bool keyLight = true;
    std::vector<std::string> diffuseMaps;  // per material: the world's map file name, or ""
};

struct ConvertedWorld {
    WorldWriter writer;
    size_t bodies = 0;
    unsigned materials = 0;
    unsigned cameras = 0;
    unsigned lights = 0;
    bool addedCamera = false;
    bool addedLight = false;
};

ConvertedWorld convertScene(const aiScene& scene, const ConversionChoices& choices);

// What keeps a scene from being a world, or "": nodes nested too deep, no
// triangles, or a number that is not finite or places something too far out.
std::string sceneProblem(const aiScene& scene);
