#include "media/soundtrack_file.h"

#include "media/content_path.h"
#include "media/music.h"
#include "platform/file_size.h"
#include "platform/sound.h"

#include <climits>
#include <cstdio>
#include <new>

namespace {

// A buffer of the file's size, read whole; empty when it cannot be had.
std::vector<unsigned char> readWholeFile(std::FILE* file) {
    const long length = regularFileSize(file);
    // The sound library takes the length as an int.
    if (length <= 0 || length > INT_MAX) return {};
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(size_t(length));
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return {};
    return bytes;
}

}  // namespace

std::vector<unsigned char> readSoundtrackFile() {
    std::FILE* file = std::fopen(contentPath("data/1.mp3").c_str(), "rb");
    if (!file) {
        std::printf("Error!\n");
        std::printf("File Not Found\n");
        std::fflush(stdout);
        return {};
    }
    std::vector<unsigned char> bytes = readWholeFile(file);
    std::fclose(file);
    if (bytes.empty()) printSoundError(platform::soundLoadFailed);
    return bytes;
}

void printSoundError(int code) {
    std::printf("Error!\n");
    std::printf("%s\n", soundErrorText(code));
    std::fflush(stdout);
}

void printStreamEnd() {
    std::printf("\nSTREAM ENDED!!\n");
    std::fflush(stdout);
}
