#include "media/soundtrack_file.h"

#include "media/content_path.h"
#include "media/presentation_files.h"
#include "platform/file_bytes.h"
#include "platform/sound.h"

#include <climits>
#include <cstdio>

namespace {

LoadResult libraryFailure(int code) { return soundtrackFailure(platform::soundLibraryFailure(code)); }

// Why a read gave no bytes, in the sound library's words; a missing file has
// words of its own.
LoadResult readFailure(LoadFailure failure) {
    switch (failure) {
    case LoadFailure::none: return libraryFailure(platform::soundLoadFailed);  // an empty file
    case LoadFailure::missing: return {LoadFailure::missing, soundtrackFile, "File Not Found"};
    case LoadFailure::outOfMemory: return libraryFailure(platform::soundOutOfMemory);
    default: return libraryFailure(platform::soundLoadFailed);
    }
}

}  // namespace

LoadResult soundtrackFailure(LoadResult failure) {
    failure.file = soundtrackFile;
    return failure;
}

FileBytes readSoundtrackFile() {
    // The sound library takes the length as an int.
    FileBytes file = readWholeFile(contentPath(soundtrackFile).c_str(), INT_MAX);
    if (file.result.ok() && !file.empty()) {
        file.result.file = soundtrackFile;
        return file;
    }
    FileBytes none;
    none.result = readFailure(file.result.failure);
    printSoundtrackFailure(none.result);
    return none;
}

void printSoundtrackFailure(const LoadResult& failure) {
    std::printf("Error!\n");
    std::printf("%s\n", failure.detail.c_str());
    // A failure of the file, not of the device, names the file.
    if (failure.failure != LoadFailure::noDevice) std::printf("soundtrack file: %s\n", failure.file.c_str());
    std::fflush(stdout);
}

void printStreamEnd() {
    std::printf("\nSTREAM ENDED!!\n");
    std::fflush(stdout);
}
