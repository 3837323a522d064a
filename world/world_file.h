// The bytes of a world file as the chunk reader sees them: in memory (the
// platform reads a file whole), with the byte position, an end-of-file
// indicator that, like a stream's, is set only by a read that runs into the
// end, and the memory budget of the world read from it.
#pragma once
#include <cstddef>
#include <cstdint>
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

    // Reads from bytes, which must outlive the reading.
    WorldFile(const unsigned char* bytes, size_t count, const char* fileName);
    WorldFile(const WorldFile&) = delete;
    WorldFile& operator=(const WorldFile&) = delete;

    int64_t remaining() const { return size - position; }

    // The next n bytes, or null when fewer remain: then the rest is consumed
    // and endOfFile is set.
    const unsigned char* take(size_t n) {
        if (size_t(end - next) < n) {
            runOut();
            return nullptr;
        }
        const unsigned char* bytes = next;
        next += n;
        position += int64_t(n);
        return bytes;
    }

private:
    void runOut();

    const unsigned char* next = nullptr;  // the unread bytes
    const unsigned char* end = nullptr;
};
