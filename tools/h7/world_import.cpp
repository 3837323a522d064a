// h7 world import: a 3D model in any format assimp reads becomes a world
// file, with JPEG copies of its textures beside it. The import library and
// the picture decoders run in a child process under limits (import_sandbox.h);
// the world is written under a temporary name and renamed once complete.
#include "tools/h7/commands.h"
#include "tools/h7/import_sandbox.h"
#include "tools/h7/scene_to_world.h"
#include "tools/h7/texture_export.h"
#include "world/loader.h"
#include "world/world.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* usage =
    "usage: h7 world import MODEL -o FILE [OPTIONS]\n"
    "\n"
    "Converts the 3D model MODEL (any format assimp reads: OBJ with MTL, glTF 2.0,\n"
    "3DS, PLY, ...) into the world file FILE: meshes become bodies (triangulated),\n"
    "with their materials, cameras and lights; node position keys are resampled at\n"
    "30 frames per second. A model without a camera gets one that frames it from\n"
    "the front and above, a model without lights one key light. Diffuse textures\n"
    "(PNG, TGA, BMP, JPEG, ... or embedded in the model) are written as JPEG files\n"
    "beside FILE, named by their path from the presentation directory.\n"
    "\n"
    "options:\n"
    "  -o, --output FILE     the world file to write\n"
    "  -C DIR                the presentation directory, where the player runs and\n"
    "                        texture paths start (default: the current directory)\n"
    "  --no-camera           add no camera to a model without one\n"
    "  --no-light            add no light to a model without lights\n"
    "  --memory-limit MB     memory the import may take (default 2048)\n"
    "  --time-limit SECONDS  time the import may take (default 120)\n"
    "\n"
    "Exit status 1 when the model cannot be imported (the import library's reason,\n"
    "or \"the importer failed (signal N)\", \"(over N MB)\", \"(over N s)\"), holds no\n"
    "triangles, camera or light, holds a number that is not finite, or FILE cannot\n"
    "be written.\n";

struct ImportOptions {
    const char* model = nullptr;
    const char* output = nullptr;
    const char* directory = ".";
    bool frameCamera = true;
    bool keyLight = true;
    SandboxLimits limits;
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
    choices.frameCamera = options.frameCamera;
    choices.keyLight = options.keyLight;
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

// 0 when the arguments hold what an import needs, else the exit status.
int parseOptions(int argc, char** argv, ImportOptions& options) {
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "-o" || argument == "--output" || argument == "-C" ||
                                argument == "--memory-limit" || argument == "--time-limit";
        if (takesValue && i + 1 == argc) return usageError("world import", (argument + " needs a value").c_str());
        if (argument == "-o" || argument == "--output") {
            options.output = argv[++i];
        } else if (argument == "-C") {
            options.directory = argv[++i];
        } else if (argument == "--memory-limit" || argument == "--time-limit") {
            const bool memory = argument == "--memory-limit";
            int64_t value = 0;
            if (!parseNumber(argv[++i], 1, memory ? 1L << 30 : 1L << 20, value)) return usageError("world import", (argument + " needs a positive whole number").c_str());
            if (memory)
                options.limits.memoryMegabytes = value;
            else
                options.limits.seconds = int(value);
        } else if (argument == "--no-camera") {
            options.frameCamera = false;
        } else if (argument == "--no-light") {
            options.keyLight = false;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return usageError("world import", ("unknown option " + argument).c_str());
        } else if (!options.model) {
            options.model = argv[i];
        } else {
            return usageError("world import", "more than one MODEL");
        }
    }
    if (!options.model) return usageError("world import", "missing MODEL");
    if (!options.output) return usageError("world import", "missing -o FILE");
    return 0;
}

}  // namespace

int runWorldImport(int argc, char** argv) {
    if (printedHelp(argc, argv, usage)) return exitSuccess;
    ImportOptions options;
    if (const int status = parseOptions(argc, argv, options)) return status;
    const SandboxResult result = runSandboxed(options.limits, [&] { return importModel(options); });
    if (result.failure.empty()) return result.status;
    std::remove(partialName(options.output).c_str());
    return cannotImport(options.model, "the importer failed (" + result.failure + ")");
}
