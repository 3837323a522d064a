// Both backends: MinGW's C runtime has the same calls.
#include "platform/folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FolderEntry enterFolder(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0) return {FolderFailure::unreachable, std::strerror(errno)};
    if (!S_ISDIR(status.st_mode)) return {FolderFailure::notAFolder, std::strerror(ENOTDIR)};
    if (chdir(path) != 0) return {FolderFailure::notEntered, std::strerror(errno)};
    return {};
}

}  // namespace platform
