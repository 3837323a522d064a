// The player reads JPEG pictures only, by paths relative to the presentation
// directory: every diffuse texture of a model (a file in any format the image
// decoder knows, or a picture embedded in the model) becomes a JPEG picture
// to be written beside the world and named by that path. Texture files are
// read only where the model's folders allow (model_references.h), and a
// picture's size is read from its header before any pixel is decoded.
#pragma once
#include "tools/h7/import/imported_world.h"
#include "tools/h7/import/model_references.h"

#include <assimp/scene.h>

#include <string>
#include <vector>

struct TexturePlaces {
    const ModelFolders& folders;  // the model, and where its textures may be read
    std::string world;            // the world file; the pictures go beside it
    std::string directory;        // the presentation directory the player runs in
};

struct ExportedTextures {
    // For each material of the scene, the name of its diffuse map as the
    // world gives it, or "" when it has none or its picture could not be
    // converted (a warning on standard error names it).
    std::vector<std::string> maps;
    std::vector<ImportedPicture> pictures;  // the JPEG files to write beside the world
};

ExportedTextures exportTextures(const aiScene& scene, const TexturePlaces& places);
