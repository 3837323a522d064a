// Entering a presentation folder: the kind of failure and the system's words
// for each way a path can fail to be one.
#include "platform/folder.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Folder, EachFailureHasItsKindAndReason) {
    const std::string dir = testDirectory();
    const std::string file = dir + "a-file";
    // The temporary stream closes at the end of this statement, so the file is on disk before any
    // path is tried.
    std::ofstream(file) << "x";
    struct Case {
        std::string path;
        platform::FolderFailure failure;
        const char* reason;
    };
    // The last two cases share the same words but differ in kind: a-file exists and is no folder,
    // while a-file/below can't be reached through it. The reason alone therefore doesn't settle
    // the kind.
    const Case cases[] = {
        {dir + "no-such-folder", platform::FolderFailure::unreachable, "No such file or directory"},
        {file, platform::FolderFailure::notAFolder, "Not a directory"},
        {file + "/below", platform::FolderFailure::unreachable, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::FolderEntry entry = platform::enterFolder(c.path.c_str());
        EXPECT_EQ(entry.failure, c.failure);
        EXPECT_EQ(entry.reason, c.reason);
    }
}

TEST(Folder, AFolderBecomesTheCurrentOne) {
    // The current folder belongs to the whole process, so it is kept here and put back for later
    // tests.
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string dir = testDirectory() + "entered";
    std::filesystem::create_directories(dir);
    const platform::FolderEntry entry = platform::enterFolder(dir.c_str());
    EXPECT_EQ(entry.failure, platform::FolderFailure::none) << entry.reason;
    // canonical resolves symbolic links, as the system's own answer does; a linked temporary path
    // would otherwise compare unequal.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir));
    std::filesystem::current_path(before);
}

}  // namespace
