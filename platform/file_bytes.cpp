#include "platform/file_bytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// -1 when the file is not a regular one: a directory or a pipe has no size
// to read into a buffer.
long regularFileSize(std::FILE* stream) {
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return long(status.st_size);
}

FileBytes failed(LoadFailure failure, std::string detail) {
    FileBytes file;
    file.result.failure = failure;
    file.result.detail = std::move(detail);
    return file;
}

// The size checks, the buffer and the read, on an open file.
FileBytes readOpenFile(std::FILE* stream, size_t sizeLimit) {
    const long size = regularFileSize(stream);
    if (size < 0) return failed(LoadFailure::notRegularFile, "not a regular file");
    if (uint64_t(size) > sizeLimit)
        return failed(LoadFailure::tooLarge,
                      "too large: " + std::to_string(size) + " bytes, at most " + std::to_string(sizeLimit));
    FileBytes file;
    file.size = size_t(size);
    // Without an exception: the sanitizers end the program on a failed
    // throwing allocation, and this one is expected to fail at times.
    file.bytes.reset(new (std::nothrow) unsigned char[file.size]);
    if (!file.bytes) return failed(LoadFailure::outOfMemory, "not enough memory for its " + std::to_string(size) + " bytes");
    if (std::fread(file.bytes.get(), 1, file.size, stream) != file.size || std::ferror(stream))
        return failed(LoadFailure::unreadable, std::ferror(stream) ? std::strerror(errno) : "read error");
    return file;
}

}  // namespace

FileBytes readWholeFile(const char* path, size_t sizeLimit) {
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) {
        const int error = errno;
        const bool missing = error == ENOENT || error == ENOTDIR;
        // Windows refuses to open a folder at all, where POSIX opens it and
        // fstat tells: the same kind either way.
        struct stat status;
        const bool notRegular = !missing && stat(path, &status) == 0 && !S_ISREG(status.st_mode);
        FileBytes file = notRegular ? failed(LoadFailure::notRegularFile, "not a regular file")
                                    : failed(missing ? LoadFailure::missing : LoadFailure::unreadable, std::strerror(error));
        file.result.file = path;
        return file;
    }
    FileBytes file = readOpenFile(stream, sizeLimit);
    std::fclose(stream);
    file.result.file = path;
    return file;
}

std::string unreadableReason(const char* path) {
    if (access(path, R_OK) == 0) return {};
    return std::strerror(errno);
}
