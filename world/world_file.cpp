// Block reads for the world loader: one read call per megabyte instead of
// one per value keeps large worlds close to the cost of reading their bytes.
#include "world/world_file.h"

#include <sys/stat.h>

#include <cstring>

WorldFile::~WorldFile() {
    if (stream) std::fclose(stream);
}

bool WorldFile::open(const char* fileName) {
    stream = std::fopen(fileName, "rb");
    if (!stream) return false;
    struct stat status {};
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fclose(stream);
        stream = nullptr;
        return false;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    name = fileName;
    size = status.st_size;
    allowance = budgetPerByte * size + budgetConstant;
    buffer = std::make_unique_for_overwrite<unsigned char[]>(blockSize);
    next = end = buffer.get();
    return true;
}

void WorldFile::openMemory(const unsigned char* bytes, size_t count, const char* fileName) {
    name = fileName;
    size = int64_t(count);
    allowance = budgetPerByte * size + budgetConstant;
    next = bytes;
    end = bytes + count;
}

bool WorldFile::refill(size_t n) {
    size_t left = size_t(end - next);
    if (stream) {
        std::memmove(buffer.get(), next, left);
        left += std::fread(buffer.get() + left, 1, blockSize - left, stream);
        next = buffer.get();
        end = next + left;
        if (left >= n) return true;
    }
    position += int64_t(left);
    next = end;
    endOfFile = true;
    return false;
}
