// Reading a whole file into memory, for the readers that parse from bytes
// (scripts, the soundtrack, pictures). Whatever is at the path, the read ends
// with the bytes or with why not: a file larger than the caller's limit, or
// than memory allows, is refused instead of ending the program.
#pragma once
#include "platform/load_result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct FileBytes {
    std::unique_ptr<unsigned char[]> bytes;  // null when there are none
    size_t size = 0;
    LoadResult result;  // never damaged: the bytes are not looked at

    const unsigned char* data() const { return bytes.get(); }
    bool empty() const { return size == 0; }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.get()), size}; }
};

constexpr size_t anyFileSize = SIZE_MAX;

// The whole content of the regular file at `path`, of at most `sizeLimit` bytes.
FileBytes readWholeFile(const char* path, size_t sizeLimit = anyFileSize);

// Why the file at `path` cannot be opened for reading, in the system's words;
// empty when it can. Reads none of it.
std::string unreadableReason(const char* path);
