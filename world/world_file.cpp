/*
 * Starts a reader at the first byte with its full allowance, and ends it when take falls short.
 */
#include "world/world_file.h"

WorldFile::WorldFile(const unsigned char* bytes, size_t count, const char* fileName)
    : name(fileName), size(int64_t(count)), allowance(budgetPerByte * int64_t(count) + budgetConstant), next(bytes),
      end(bytes + count) {}

void WorldFile::runOut() {
    position += int64_t(end - next);
    next = end;
    endOfFile = true;
}
