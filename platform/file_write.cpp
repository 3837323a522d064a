// Both backends: std::filesystem::rename replaces an existing file on
// Windows as it does on POSIX systems.
#include "platform/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// False with errno saying why.
bool writePieces(std::FILE* file, std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces)
        if (std::fwrite(piece.data(), 1, piece.size(), file) != piece.size()) return false;
    // Flushing pushes buffered bytes out now, so a full disk fails here while errno still tells
    // why.
    return std::fflush(file) == 0;
}

}  // namespace

bool writeWholeFile(const char* path, std::initializer_list<std::string_view> pieces, std::string& reason) {
    // Being in the same folder keeps the final rename within one file system.
    const std::string partial = std::string(path) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    bool written = writePieces(file, pieces);
    if (!written) reason = std::strerror(errno);
    // The stream is closed in either case, but a close error is recorded only if writing
    // succeeded, so the first reason is kept.
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (written) {
        std::error_code renamed;
        std::filesystem::rename(partial, path, renamed);
        if (!renamed) return true;
        reason = renamed.message();
    }
    // Reached after a failed write, close or rename, so no partial file stays behind.
    std::remove(partial.c_str());
    return false;
}

}  // namespace platform
