// The bytes of a world file as the chunk reader sees them: read from disk in
// large blocks (or handed over in memory), with the byte position, an
// end-of-file indicator that, like a stream's, is set only by a read that
// runs into the end, and the memory budget of the world read from it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct WorldFile {
    const char* name = "";
    int64_t position = 0;  // bytes consumed so far
    int64_t size = 0;      // bytes in the whole file
    bool endOfFile = false;
    std::string damage;    // the first rule the file broke; empty while sound

    // What reading the file may allocate for the world: budgetPerByte * size
    // + budgetConstant, counted over the whole read (loader.h says why).
    static constexpr int64_t budgetPerByte = 144;
    static constexpr int64_t budgetConstant = int64_t(1) << 20;
    int64_t allowance = budgetConstant;  // what is left of it
    // Set when a face or body material chunk took a reference into the
    // materials, which a new number of materials would leave dangling.
    bool materialsReferenced = false;

    WorldFile() = default;
    WorldFile(const WorldFile&) = delete;
    WorldFile& operator=(const WorldFile&) = delete;
    ~WorldFile();

    // False when fileName cannot be opened as a regular file.
    bool open(const char* fileName);
    // Reads from bytes, which must outlive the reading.
    void openMemory(const unsigned char* bytes, size_t count, const char* fileName);

    int64_t remaining() const { return size - position; }

    // The next n bytes (n at most blockSize), or null when fewer remain: then
    // the rest is consumed and endOfFile is set.
    const unsigned char* take(size_t n) {
        if (size_t(end - next) < n && !refill(n)) return nullptr;
        const unsigned char* bytes = next;
        next += n;
        position += int64_t(n);
        return bytes;
    }

    static constexpr size_t blockSize = size_t(1) << 20;

private:
    bool refill(size_t n);

    std::FILE* stream = nullptr;  // null when reading from memory
    std::unique_ptr<unsigned char[]> buffer;
    const unsigned char* next = nullptr;  // unread bytes of the current block
    const unsigned char* end = nullptr;
};
