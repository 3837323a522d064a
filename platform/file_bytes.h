// Reading a whole file into memory, for the readers that parse from bytes
// (scripts, the soundtrack, pictures). Whatever is at the path, the read ends
// with the bytes or with why not: a file larger than the caller's limit, or
// than memory allows, is refused instead of ending the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum class FileFailure {
    none,
    missing,         // nothing at the path (or a folder on the way is missing)
    notRegularFile,  // a directory, a pipe, a device: nothing of known size to read
    unreadable,      // there, but opening or reading it failed
    tooLarge,        // larger than the caller's limit
    outOfMemory,     // no buffer of its size could be had
};

struct FileBytes {
    std::unique_ptr<unsigned char[]> bytes;  // null when there are none
    size_t size = 0;
    FileFailure failure = FileFailure::none;
    std::string reason;  // for a message: the system's words when it gave any, else ours

    const unsigned char* data() const { return bytes.get(); }
    bool empty() const { return size == 0; }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.get()), size}; }
};

constexpr size_t anyFileSize = SIZE_MAX;

// The whole content of the regular file at `path`, of at most `sizeLimit` bytes.
FileBytes readWholeFile(const char* path, size_t sizeLimit = anyFileSize);
