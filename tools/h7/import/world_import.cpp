// h7 world import: a 3D model in any format assimp reads becomes a world
// file, with JPEG copies of its textures beside it. The import library and
// the picture decoders run in a child process under limits (platform/process.h);
// the world is written under a temporary name and renamed once complete.
#include "platform/process.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/import/scene_to_world.h"
#include "tools/h7/import/texture_export.h"
#include "world/loader.h"
#include "world/world.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr const char* about =
    "usage: h7 world import MODEL -o FILE [OPTIONS]\n"
    "\n"
    "Converts the 3D model MODEL (any format assimp reads: OBJ with MTL, glTF 2.0,\n"
    "3DS, PLY, ...) into the world file FILE: meshes become bodies (triangulated),\n"
    "with their materials, cameras and lights; node position keys are resampled at\n"
    "30 frames per second. A model without a camera gets one that frames it from\n"
    "the front and above, a model without lights one key light. Diffuse textures\n"
    "(PNG, TGA, BMP, JPEG, ... or embedded in the model) are written as JPEG files\n"
    "beside FILE, named by their path from the presentation directory.\n";

constexpr const char* after =
    "\n"
    "Exit status 1 when the model cannot be imported (the import library's reason,\n"
    "or \"the importer failed (signal N)\", \"(over N MB)\", \"(over N s)\"), holds no\n"
    "triangles, camera or light, holds a number that is not finite, or FILE cannot\n"
    "be written.\n";

struct ImportOptions {
    const char* model = nullptr;
    const char* output = nullptr;
    const char* directory = ".";
    bool noCamera = false;  // none added to a model without one
    bool noLight = false;
    platform::IsolationLimits limits;
};

int cannotImport(const char* model, const std::string& why) {
    std::fprintf(stderr, "h7: cannot import %s: %s\n", model, why.c_str());
    return exitInputFailure;
}

// Test hook: H7_IMPORT_FAULT=hang makes the child hang as a broken import
// library may; no small model is known to hang it reliably.
void actOutLibraryFault() {
    const char* fault = std::getenv("H7_IMPORT_FAULT");
    if (fault && std::strcmp(fault, "hang") == 0)
        for (;;) pause();
}

std::string partialName(const char* output) { return std::string(output) + ".part"; }

// Runs in the sandbox's child.
int importModel(const ImportOptions& options) {
    const char* model = options.model;
    Assimp::Importer importer;
    // A file of cameras and lights stays one: no stand-in skeleton mesh.
    importer.SetPropertyInteger(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, 1);
    actOutLibraryFault();
    // Validation turns indices out of range into a message instead of a crash.
    const aiScene* scene =
        importer.ReadFile(model, aiProcess_ValidateDataStructure | aiProcess_Triangulate | aiProcess_SortByPType |
                                     aiProcess_JoinIdenticalVertices | aiProcess_GenUVCoords);
    if (!scene || !scene->mRootNode) {
        const std::string reason = importer.GetErrorString();
        return cannotImport(model, reason.empty() ? "the import library gives no reason" : reason);
    }
    const bool meshless = scene->mNumMeshes == 0;
    if (meshless && scene->mNumCameras == 0 && scene->mNumLights == 0)
        return cannotImport(model, "it holds no mesh, camera or light");
    // Libraries mark a scene without meshes incomplete; its cameras and lights are whole.
    if ((scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) && !meshless) {
        const std::string reason = importer.GetErrorString();
        return cannotImport(model, reason.empty() ? "the import library read it only in part" : reason);
    }
    const std::string problem = sceneProblem(*scene);
    if (!problem.empty()) return cannotImport(model, problem);

    ConversionChoices choices;
    choices.model = model;
    choices.frameCamera = !options.noCamera;
    choices.keyLight = !options.noLight;
    int textures = 0;
    choices.diffuseMaps = exportTextures(*scene, {model, options.output, options.directory}, textures);
    const ConvertedWorld world = convertScene(*scene, choices);
    // What we write must load in the player; a slip of the conversion shows here, not there.
    World check;
    const std::vector<unsigned char>& bytes = world.writer.bytes();
    const LoadResult read = readWorldBytes(check, bytes.data(), bytes.size(), options.output);
    if (!read.ok()) return cannotImport(model, "the world made of it would not load (" + read.detail + ")");

    const std::string partial = partialName(options.output);
    if (!world.writer.save(partial) || std::rename(partial.c_str(), options.output) != 0) {
        std::fprintf(stderr, "h7: cannot write %s: %s\n", options.output, std::strerror(errno));
        std::remove(partial.c_str());
        return exitInputFailure;
    }
    // The counts as the player reads them, added camera and light included.
    std::printf("%d bodies, %d materials, %d cameras, %d lights, %d textures\n", check.bodyCount, check.materialCount,
                check.cameraCount, check.lightCount, textures);
    if (world.addedCamera) std::printf("added a camera that frames the whole model (--no-camera leaves it out)\n");
    if (world.addedLight) std::printf("added a key light (--no-light leaves it out)\n");
    return exitSuccess;
}

// Nothing when the arguments hold what an import needs, else the exit status.
std::optional<int> readOptions(int argc, char** argv, ImportOptions& options) {
    const Option table[] = {
        text("-o, --output", "FILE", "the world file to write", options.output),
        text("-C", "DIR",
             "the presentation directory, where the player runs and\n"
             "texture paths start (default: the current directory)",
             options.directory),
        flag("--no-camera", "add no camera to a model without one", options.noCamera),
        flag("--no-light", "add no light to a model without lights", options.noLight),
        number("--memory-limit", "MB", "memory the import may take (default 2048)", 1, 1L << 30,
               options.limits.memoryMegabytes),
        number("--time-limit", "SECONDS", "time the import may take (default 120)", 1, 1L << 20, options.limits.seconds),
    };
    const Command command{.name = "world import",
                          .about = about,
                          .options = table,
                          .argumentName = "MODEL",
                          .argument = &options.model,
                          .argumentRequired = true,
                          .after = after};
    if (const std::optional<int> status = readArguments(command, argc, argv)) return status;
    if (!options.output) return usageError("world import", "missing -o FILE");
    return std::nullopt;
}

}  // namespace

int runWorldImport(int argc, char** argv) {
    ImportOptions options;
    if (const std::optional<int> status = readOptions(argc, argv, options)) return *status;
    const platform::IsolatedResult result = platform::runIsolated(options.limits, [&] { return importModel(options); });
    if (result.failure.empty()) return result.status;
    std::remove(partialName(options.output).c_str());
    return cannotImport(options.model, "the importer failed (" + result.failure + ")");
}
