/*
 * Gives the process a directory named by its process id, held by a static object whose destructor
 * deletes it with its contents.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// Removed again when the process ends.
struct Directory {
    std::filesystem::path path;

    Directory() : path(std::filesystem::path(::testing::TempDir()) / ("helix7-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~Directory() {
        // With an error code remove_all reports instead of throwing, which would end the process
        // here.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string testDirectory() {
    static const Directory directory;
    return directory.path.string() + "/";
}
