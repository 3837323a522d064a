// libFuzzer target: the resolver of the files a model refers to. Any name,
// as a model may write it, is read without a crash, and whatever it finds
// lies inside the model's folder once links are resolved, whether the
// texture lookup finds it or the import library asks for it: the folder
// holds a picture, a picture in a subfolder and a link out to a picture
// beside it.
#include "tools/h7/import/model_references.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path root;

void touch(const fs::path& path) { std::ofstream(path) << "picture"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = fs::temp_directory_path() / ("h7-reference-fuzz-" + std::to_string(getpid()));
    fs::create_directories(root / "model/Sub");
    fs::create_directories(root / "outside");
    touch(root / "model/m.obj");
    touch(root / "model/a.png");
    touch(root / "model/Sub/b.png");
    touch(root / "outside/secret.png");
    fs::create_symlink("../outside/secret.png", root / "model/out.png");
    std::atexit([] { fs::remove_all(root); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (name.find('\0') != std::string::npos) return 0;  // no file system name holds one
    const WrittenReference reference = readReference(name);
    if (reference.fileName.find_first_of("/\\") != std::string::npos) std::abort();
    if (reference.kind == WrittenReference::Kind::inside) {
        const fs::path path = reference.path;
        if (path.is_absolute() || reference.path.find('\\') != std::string::npos) std::abort();
        for (const fs::path& component : path)
            if (component == ".." || component == "." || component.empty()) std::abort();
    } else if (!reference.path.empty()) {
        std::abort();
    }
    static const ModelFolders folders((root / "model/m.obj").string(), {});
    static const fs::path model = fs::canonical(root / "model");
    std::string refused;
    const fs::path found = folders.findTexture(name, refused);
    if (!found.empty()) {
        const fs::path relative = fs::canonical(found).lexically_relative(model);
        if (relative.empty() || *relative.begin() == "..") std::abort();
    }
    // As the import library asks for it: allowed only inside.
    const fs::path asked = root / "model" / name;
    std::error_code error;
    if (folders.refusal(asked.string()).empty() && fs::exists(asked, error)) {
        const fs::path relative = fs::canonical(asked, error).lexically_relative(model);
        if (!error && (relative.empty() || *relative.begin() == "..") && fs::canonical(asked) != fs::canonical(folders.model()))
            std::abort();
    }
    return 0;
}
