#include "media/soundtrack_file.h"

#include "media/content_path.h"
#include "media/music.h"
#include "media/presentation_files.h"
#include "platform/file_bytes.h"
#include "platform/sound.h"

#include <climits>
#include <cstdio>

FileBytes readSoundtrackFile() {
    // The sound library takes the length as an int.
    FileBytes file = readWholeFile(contentPath(soundtrackFile).c_str(), INT_MAX);
    switch (file.result.failure) {
    case LoadFailure::none:
        if (!file.empty()) return file;
        printSoundError(platform::soundLoadFailed);
        return {};
    case LoadFailure::missing:
        std::printf("Error!\n");
        std::printf("File Not Found\n");
        std::fflush(stdout);
        return {};
    case LoadFailure::outOfMemory:
        printSoundError(platform::soundOutOfMemory);
        return {};
    default:
        printSoundError(platform::soundLoadFailed);
        return {};
    }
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
