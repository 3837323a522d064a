#include "platform/file_bytes.h"

#include "platform/file_size.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool readWholeFile(const char* path, std::string& bytes, std::string& error) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const long size = regularFileSize(file);
    if (size < 0) {
        error = "not a regular file";
        std::fclose(file);
        return false;
    }
    bytes.resize(size_t(size));
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = read != bytes.size() || std::ferror(file);
    if (failed) error = "read error";
    std::fclose(file);
    return !failed;
}
