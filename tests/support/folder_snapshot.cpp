/*
 * Reads a folder tree into a map sorted by path, so two snapshots can be compared with ==.
 */
#include "support/folder_snapshot.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::map<std::string, std::string> folderSnapshot(const std::string& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // Links are tested first because is_regular_file follows them and would record the
        // target's bytes instead.
        if (entry.is_symlink()) {
            files[entry.path().string()] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            files[entry.path().string()] = bytes.str();
        }
    }
    return files;
}
