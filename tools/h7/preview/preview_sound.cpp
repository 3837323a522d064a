/*
 * Plays the soundtrack from memory and turns the device's heard position into a time in ms. A
 * successful start() has to come first, since the other calls hand the stream on unchecked.
 * Seeking restarts the smoothing, and now() reports the raw position until the device moves on
 * from it. A grain is a seek and a short unpaused stretch that tick() ends.
 */
#include "tools/h7/preview/preview_sound.h"

#include "media/soundtrack_file.h"
#include "platform/sound.h"

#include <cstdio>

namespace {

constexpr unsigned streamMode = platform::streamFromMemory;

// Kept at file scope so that they outlive start(); they must not be refilled while a stream is
// open on them.
FileBytes soundtrackBytes;  // the stream plays from them

// Each end of the track starts it again, as the player's music loops; the
// preview says nothing of it.
signed char loopAtEnd(platform::SoundStream* stream, void*, int, int) {
    platform::playStream(platform::anyChannel, stream);
    return 1;
}

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// A failed start() has closed the device itself and left `stream` null, so it is not closed twice.
PreviewSound::~PreviewSound() {
    if (stream) platform::closeSound();
}

bool PreviewSound::start() {
    if (!platform::initSound(soundtrackRate, 32, 0)) {
        std::fprintf(stderr, "h7: no sound device (%s); the preview is silent\n",
                     platform::lastSoundFailure().failure == LoadFailure::noDevice ? "it cannot be opened" : "it failed");
        return false;
    }
    soundtrackBytes = readSoundtrackFile();
    if (!soundtrackBytes.empty()) stream = platform::openStream(soundtrackBytes.data(), streamMode, int(soundtrackBytes.size));
    // A soundtrack without bytes leaves `stream` null and ends here too, as does one that opens
    // but cannot play.
    if (!stream || platform::playStream(platform::anyChannel, stream) < 0) {
        if (!soundtrackBytes.empty()) printSoundtrackFailure(soundtrackFailure(platform::lastSoundFailure()));
        std::fprintf(stderr, "h7: the preview is silent\n");
        platform::closeSound();
        stream = nullptr;
        return false;
    }
    platform::setStreamEndCallback(stream, loopAtEnd, 0);
    platform::pauseStream(stream, true);
    seek(0);
    return true;
}

void PreviewSound::seek(int64_t ms) {
    platform::seekStream(stream, ms * soundtrackRate / 1000);
    // The time goes back as well as forwards: the smoothing starts afresh.
    follower = ClockFollower();
    waitingForSeek = true;
    // Read back after the seek instead of copied from `ms`, because going to whole samples and
    // back can round down and now() compares for equality.
    seekMs = heardMs();
}

void PreviewSound::setPaused(bool pause) {
    // Drops a running grain, so that a later tick() does not pause and rewind sound that has been
    // resumed.
    grainPlaying = false;
    paused = pause;
    platform::pauseStream(stream, pause);
}

void PreviewSound::playGrain(int64_t ms) {
    seek(ms);
    platform::pauseStream(stream, false);
    grainPlaying = true;
    grainAt = ms;
    grainEnds = Clock::now() + std::chrono::milliseconds(grainMs);
}

// Goes back to the grain's start, so the heard time does not creep forward by the grain's length
// with each step.
void PreviewSound::tick() {
    if (!grainPlaying || Clock::now() < grainEnds) return;
    grainPlaying = false;
    platform::pauseStream(stream, true);
    seek(grainAt);
}

int64_t PreviewSound::heardMs() const {
    const platform::HeardPosition heard = platform::heardPosition(stream);
    // Before the first play is heard, `play - 1` would give a negative time. In the second play of
    // a 60 s track, 5 s in, the result is 65000.
    if (heard.play == 0) return 0;
    return (int64_t(heard.play - 1) * heard.length + heard.frame) * 1000 / soundtrackRate;
}

int64_t PreviewSound::now() {
    const int64_t heard = heardMs();
    // The follower gets its first value only once the position differs from the one noted at the
    // seek.
    if (waitingForSeek && heard == seekMs) return heard;
    waitingForSeek = false;
    return int64_t(follower.follow(double(heard), steadyMs()));
}
