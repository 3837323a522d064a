#include "media/frame_soundtrack.h"

#include "media/soundtrack_file.h"
#include "platform/sound.h"

FrameSoundtrack::~FrameSoundtrack() { useSoundtrackTime(nullptr); }

int FrameSoundtrack::start() {
    useSoundtrackTime(this);
    const FileBytes bytes = readSoundtrackFile();
    if (bytes.empty()) return 1;
    if (!platform::decodeSound(bytes.data(), int(bytes.size), soundtrackRate, pcm)) {
        printSoundFileError(platform::soundError());
        return 1;
    }
    return 0;
}

void FrameSoundtrack::advanceTo(int32_t milliseconds) {
    frameTime = milliseconds;
    printEndsPassed();
}

int32_t FrameSoundtrack::now() { return int32_t(frameTime + skipped); }

void FrameSoundtrack::skip(int32_t milliseconds) {
    skipped += milliseconds;
    printEndsPassed();
}

// The k-th end falls at k times the track's length, in exact frames.
void FrameSoundtrack::printEndsPassed() {
    const int64_t trackFrames = int64_t(pcm.size() / 2);
    if (trackFrames == 0) return;
    const int64_t ends = int64_t(now()) * soundtrackRate / (1000 * trackFrames);
    for (; endsPrinted < ends; ++endsPrinted) printStreamEnd();
}
