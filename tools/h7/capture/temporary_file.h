// A file that is removed, if it is there, when this object goes out of scope.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

struct TemporaryFile {
    std::string path;  // empty: none
    ~TemporaryFile() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove(path, ignored);
    }
};
