// h7 world import: a 3D model in any format assimp reads becomes a world
// file, with JPEG copies of its textures beside it. The model is someone
// else's file: the import library and the picture decoders run in a child
// process, confined and under limits (platform/process.h), which reads only
// the model's folders and writes nothing; it hands the world and its
// pictures back, and h7 checks and writes them (the world under a temporary
// name, renamed once complete).
#include "platform/file_write.h"
#include "platform/process.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/import/confined_io.h"
#include "tools/h7/import/imported_world.h"
#include "tools/h7/import/model_references.h"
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
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* about =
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
    "A model is read as someone else's file. Every file it refers to (textures,\n"
    "buffers, material libraries) is read only inside the folder that holds\n"
    "MODEL and the --search folders, after symbolic links are resolved: a\n"
    "reference by an absolute path, through \"..\" or a link out of them, or a\n"
    "URL is refused with a warning (a texture is then looked for by its file\n"
    "name in those folders). The import runs in a child process that on Linux\n"
    "cannot gain privileges, reads nothing outside those folders and the\n"
    "system's libraries (Landlock), writes no file, opens no socket, starts no\n"
    "program and traces nothing (a libseccomp filter), under limits on its\n"
    "memory, address space, processor time and open files; h7 writes what it\n"
    "hands back. --protections says which of these this machine provides.\n";

constexpr const char* after =
    "\n"
    "Exit status 1 when the model cannot be imported (the import library's reason,\n"
    "or \"the importer failed (signal N)\", \"(over N MB)\", \"(over N s)\"), holds no\n"
    "triangles, camera or light, holds a number that is not finite or too large,\n"
    "nests its nodes too deep, or FILE cannot be written.\n";

struct ImportOptions {
    const char* model = nullptr;
    const char* output = nullptr;
    const char* directory = ".";
    std::vector<std::string> searchFolders;
    bool noCamera = false;  // none added to a model without one
    bool noLight = false;
    bool protections = false;
    platform::IsolationLimits limits;
};

int cannotImport(const char* model, const std::string& why) {
    std::fprintf(stderr, "h7: cannot import %s: %s\n", model, why.c_str());
    return exitInputFailure;
}

// Test hook: H7_IMPORT_FAULT makes the child act as a broken or taken-over
// import library may: "hang"; or try what its confinement forbids, saying
// what happened: "read:FILE" (whose bytes it would print), "write:FILE",
// "connect:PORT" (on 127.0.0.1), "run:PROGRAM" (whose output it would print).
void actOutLibraryFault() {
    const char* fault = std::getenv("H7_IMPORT_FAULT");
    if (!fault) return;
    if (std::strcmp(fault, "hang") == 0)
        for (;;) pause();
    const std::string request = fault;
    const size_t colon = request.find(':');
    const std::string what = request.substr(0, colon);
    const std::string target = colon == std::string::npos ? "" : request.substr(colon + 1);
    std::string outcome;
    if (what == "read" || what == "write") {
        std::FILE* file = std::fopen(target.c_str(), what == "read" ? "rb" : "wb");
        if (!file) {
            outcome = std::string("denied (") + std::strerror(errno) + ")";
        } else {
            char bytes[4096];
            size_t got = 0;
            if (what == "read") {
                while ((got = std::fread(bytes, 1, sizeof bytes, file)) > 0) std::fwrite(bytes, 1, got, stderr);
            } else {
                std::fputs("written by the import\n", file);
            }
            outcome = std::fclose(file) == 0 ? "done" : std::string("failed (") + std::strerror(errno) + ")";
        }
    } else if (what == "connect") {
        outcome = platform::tryLocalConnection(std::atoi(target.c_str()));
    } else if (what == "run") {
        platform::Process program;
        platform::ProcessStart request;
        request.arguments = {target, "a program ran in the import"};
        std::string failure;
        if (!program.start(request, failure))
            outcome = "denied (" + failure + ")";
        else
            outcome = "done (" + program.wait().text() + ")";
    }
    std::fprintf(stderr, "h7: the import tried to %s %s: %s\n", what.c_str(), target.c_str(), outcome.c_str());
}

// Runs in the confined child: the world and its pictures go into `output`.
int importModel(const ImportOptions& options, const ModelFolders& folders, std::string& output) {
    const char* model = options.model;
    actOutLibraryFault();
    Assimp::Importer importer;
    auto* files = new ConfinedIOSystem(folders);
    importer.SetIOHandler(files);  // the importer owns it
    // A file of cameras and lights stays one: no stand-in skeleton mesh.
    importer.SetPropertyInteger(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, 1);
    // Validation turns indices out of range into a message instead of a crash.
    const aiScene* scene =
        importer.ReadFile(model, aiProcess_ValidateDataStructure | aiProcess_Triangulate | aiProcess_SortByPType |
                                     aiProcess_JoinIdenticalVertices | aiProcess_GenUVCoords);
    if (!scene || !scene->mRootNode) {
        const std::string reason = importer.GetErrorString();
        if (!files->firstRefusal().empty()) return cannotImport(model, "a file it needs is refused (" + files->firstRefusal() + ", above)");
        // The address-space limit makes an allocation beyond it fail at once.
        if (reason == "std::bad_alloc")
            return cannotImport(model, "the import library ran out of memory (std::bad_alloc); --memory-limit MB "
                                       "raises what it may take, now " +
                                           std::to_string(options.limits.memoryMegabytes) + " MB");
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
    ExportedTextures textures = exportTextures(*scene, {folders, options.output, options.directory});
    choices.diffuseMaps = std::move(textures.maps);
    const ConvertedWorld world = convertScene(*scene, choices);
    const std::vector<unsigned char>& bytes = world.writer.bytes();
    ImportedWorld imported;
    imported.world.assign(bytes.begin(), bytes.end());
    imported.pictures = std::move(textures.pictures);
    imported.addedCamera = world.addedCamera;
    imported.addedLight = world.addedLight;
    output = packImported(imported);
    return exitSuccess;
}

// Runs in h7 on what the child handed back: what we write must load in the
// player, and a picture goes beside the world under a plain name.
int writeImported(const ImportOptions& options, const std::string& handedBack) {
    const char* model = options.model;
    ImportedWorld imported;
    std::string failure;
    if (!unpackImported(handedBack, imported, failure)) return cannotImport(model, failure);
    World check;
    const LoadResult read = readWorldBytes(check, reinterpret_cast<const unsigned char*>(imported.world.data()),
                                           imported.world.size(), options.output);
    if (!read.ok()) return cannotImport(model, "the world made of it would not load (" + read.detail + ")");
    // The pictures first: a world is written only with every picture it names.
    const fs::path folder = fs::path(options.output).parent_path();
    for (const ImportedPicture& picture : imported.pictures) {
        const std::string path = (folder / picture.fileName).string();
        if (!platform::writeWholeFile(path.c_str(), {picture.jpeg}, failure)) {
            std::fprintf(stderr, "h7: cannot write %s: %s\n", path.c_str(), failure.c_str());
            return exitInputFailure;
        }
    }
    if (!platform::writeWholeFile(options.output, {imported.world}, failure)) {
        std::fprintf(stderr, "h7: cannot write %s: %s\n", options.output, failure.c_str());
        return exitInputFailure;
    }
    // The counts as the player reads them, added camera and light included.
    std::printf("%d bodies, %d materials, %d cameras, %d lights, %zu textures\n", check.bodyCount, check.materialCount,
                check.cameraCount, check.lightCount, imported.pictures.size());
    if (imported.addedCamera) std::printf("added a camera that frames the whole model (--no-camera leaves it out)\n");
    if (imported.addedLight) std::printf("added a key light (--no-light leaves it out)\n");
    return exitSuccess;
}

void printProtections() {
    std::printf("The import's child on this machine:\n");
    for (const platform::Protection& protection : platform::isolationProtections())
        std::printf("  %-8s %s: %s\n", protection.active ? "active" : "missing", protection.name.c_str(),
                    protection.detail.c_str());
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
        custom("--search", "DIR",
               "a folder the model's references may lead into besides\n"
               "its own (may be given again)",
               [&](const char* value, std::string&) {
                   options.searchFolders.push_back(value);
                   return true;
               }),
        number("--memory-limit", "MB", "memory the import may take (default 2048)", 1, 1L << 30,
               options.limits.memoryMegabytes),
        number("--time-limit", "SECONDS", "time the import may take (default 120)", 1, 1L << 20, options.limits.seconds),
        flag("--protections", "say which protections the import gets on this machine,\nand import nothing",
             options.protections),
    };
    const Command command{.name = "world import",
                          .about = about,
                          .options = table,
                          .argumentName = "MODEL",
                          .argument = &options.model,
                          .after = after};
    if (const std::optional<int> status = readArguments(command, argc, argv)) return status;
    if (options.protections) return std::nullopt;
    if (!options.model) return usageError("world import", "missing MODEL");
    if (!options.output) return usageError("world import", "missing -o FILE");
    return std::nullopt;
}

}  // namespace

int runWorldImport(int argc, char** argv) {
    ImportOptions options;
    if (const std::optional<int> status = readOptions(argc, argv, options)) return *status;
    if (options.protections) {
        printProtections();
        return exitSuccess;
    }
    std::error_code error;
    if (fs::equivalent(options.model, options.output, error))
        return cannotImport(options.model, "-o names the model itself");
    const ModelFolders folders(options.model, options.searchFolders);
    const platform::Confinement confinement{"the import", folders.resolvedFolders(), {options.model}};
    const platform::IsolatedResult result = platform::runIsolated(
        options.limits, confinement, [&](std::string& output) { return importModel(options, folders, output); });
    if (!result.failure.empty()) return cannotImport(options.model, "the importer failed (" + result.failure + ")");
    if (result.status != exitSuccess) return result.status;
    return writeImported(options, result.handedBack);
}
