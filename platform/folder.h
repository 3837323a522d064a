// Making a folder the current one, so that the fixed relative file names of a
// presentation are found in it.
#pragma once
#include <string>

namespace platform {

enum class FolderFailure {
    none,
    unreachable,  // nothing there, or it cannot be looked at
    notAFolder,
    notEntered,   // a folder, but it cannot be made current
};

struct FolderEntry {
    FolderFailure failure = FolderFailure::none;
    std::string reason;  // the system's words
};

FolderEntry enterFolder(const char* path);

}  // namespace platform
