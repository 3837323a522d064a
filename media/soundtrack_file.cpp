#include "media/soundtrack_file.h"

#include "media/content_path.h"
#include "media/music.h"
#include "platform/file_bytes.h"
#include "platform/sound.h"

#include <climits>
#include <cstdio>

namespace {

constexpr const char* soundtrackName = "data/1.mp3";

void printSoundtrackName() {
    std::printf("soundtrack file: %s\n", soundtrackName);
    std::fflush(stdout);
}

}  // namespace

FileBytes readSoundtrackFile() {
    // The sound library takes the length as an int.
    FileBytes file = readWholeFile(contentPath(soundtrackName).c_str(), INT_MAX);
    switch (file.failure) {
    case FileFailure::none:
        if (!file.empty()) return file;
        printSoundFileError(platform::soundLoadFailed);
        return {};
    case FileFailure::missing:
        std::printf("Error!\n");
        std::printf("File Not Found\n");
        printSoundtrackName();
        return {};
    case FileFailure::outOfMemory:
        printSoundFileError(platform::soundOutOfMemory);
        return {};
    default:
        printSoundFileError(platform::soundLoadFailed);
        return {};
    }
}

void printSoundError(int code) {
    std::printf("Error!\n");
    std::printf("%s\n", soundErrorText(code));
    std::fflush(stdout);
}

void printSoundFileError(int code) {
    printSoundError(code);
    printSoundtrackName();
}

void printStreamEnd() {
    std::printf("\nSTREAM ENDED!!\n");
    std::fflush(stdout);
}
