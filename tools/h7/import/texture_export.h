// The player reads JPEG pictures only, by paths relative to the presentation
// directory: every diffuse texture of a model (a file in any format the image
// decoder knows, or a picture embedded in the model) is written as a JPEG file
// beside the world and named by that path.
#pragma once
#include <assimp/scene.h>

#include <string>
#include <vector>

struct TexturePlaces {
    std::string model;      // the model file; texture names are relative to its directory
    std::string world;      // the world file; the pictures go beside it
    std::string directory;  // the presentation directory the player runs in
};

// For each material of the scene, the name of its diffuse map as the world
// gives it, or "" when it has none or its picture could not be converted (a
// warning on standard error names it). `converted` counts the pictures written.
std::vector<std::string> exportTextures(const aiScene& scene, const TexturePlaces& places, int& converted);
