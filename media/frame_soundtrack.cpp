#include "media/frame_soundtrack.h"

#include "media/soundtrack_file.h"
#include "platform/decoded_sound.h"
#include "platform/sound.h"

FrameSoundtrack::FrameSoundtrack() = default;
FrameSoundtrack::~FrameSoundtrack() { useSoundtrackTime(nullptr); }

LoadResult FrameSoundtrack::start() {
    useSoundtrackTime(this);
    const FileBytes bytes = readSoundtrackFile();
    if (bytes.empty()) return bytes.result;
    track = std::make_unique<platform::DecodedSound>(bytes.data(), int(bytes.size), soundtrackRate);
    // A track that gives no sound at all says so here, before any frame.
    if (track->waitFor(1).frames == 0) {
        const LoadResult failure = soundtrackFailure(track->result());
        printSoundtrackFailure(failure);
        track.reset();
        return failure;
    }
    return bytes.result;
}

const std::vector<int16_t>& FrameSoundtrack::samples() const {
    static const std::vector<int16_t> none;
    return track ? track->whole() : none;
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

// The k-th end falls at k times the track's length, in exact frames. No end
// is passed while the frame at the time is decoded; otherwise the length is
// known once the decoding gets there or ends.
void FrameSoundtrack::printEndsPassed() {
    if (!track) return;
    const int64_t frameAtTime = int64_t(now()) * soundtrackRate / 1000;
    const platform::DecodedSound::Ready ready = track->waitFor(frameAtTime + 1);
    if (!ready.complete) return;
    const int64_t trackFrames = ready.frames;
    const int64_t ends = int64_t(now()) * soundtrackRate / (1000 * trackFrames);
    for (; endsPrinted < ends; ++endsPrinted) printStreamEnd();
}
