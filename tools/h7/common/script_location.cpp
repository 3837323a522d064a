/*
 * Works out the presentation's folder and the script's name within it from the text of the paths.
 */
#include "tools/h7/common/script_location.h"

#include "media/presentation_files.h"

#include <filesystem>

namespace fs = std::filesystem;

ScriptLocation locateScript(const char* directory, const char* script) {
    if (!script) return {directory ? directory : ".", scriptFile, true};
    // Resolved against the current directory, so this must run before the folder is entered.
    const fs::path file = fs::absolute(script).lexically_normal();
    std::string folder = directory ? directory : ".";
    // "/show/data/a.qms" gives folder "/show" and script "data/a.qms".
    if (!directory && file.parent_path().filename() == "data") folder = file.parent_path().parent_path().string();
    const std::string named = nameFrom(folder, file.string());
    return {folder, named, named == scriptFile};
}

std::string nameFrom(const std::string& folder, const std::string& path) {
    const fs::path file = fs::absolute(path).lexically_normal();
    const fs::path relative = file.lexically_relative(fs::absolute(folder).lexically_normal());
    // A file outside the folder keeps its absolute path, which still holds after a change of
    // directory.
    if (relative.empty() || *relative.begin() == "..") return file.string();
    return relative.string();
}
