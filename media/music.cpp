// The soundtrack: loading and playing "data/1.mp3", its restart at the end of
// the stream, and the silent stand-in when there is no music to play.
#include "media/music.h"

#include "media/clock_follower.h"
#include "media/soundtrack_file.h"
#include "media/soundtrack_time.h"
#include "platform/sound.h"

#include <chrono>
#include <cmath>

namespace {

constexpr unsigned musicStreamMode = 0x802B;  // from memory, plus the bits the stream was always opened with

platform::SoundStream* musicStream = nullptr;
FileBytes musicBytes;  // the stream was opened from them; kept for the whole run

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The music as the device plays it: each start of the stream after an end is
// the next loop, so the time is the loops heard in full times the track's
// length, plus the position heard in the current one.
class HeardMusic final : public SoundtrackTime {
public:
    int32_t heard() const {
        const platform::HeardPosition position = platform::heardPosition(musicStream);
        if (position.play == 0) return 0;
        const int64_t frames = int64_t(position.play - 1) * position.length + position.frame;
        return int32_t(frames * 1000 / soundtrackRate);
    }
    int32_t now() override { return int32_t(std::floor(follower.follow(heard(), steadyMs()))); }
    void skip(int32_t milliseconds) override { platform::skipStream(musicStream, milliseconds); }

private:
    ClockFollower follower;
};

// Without music the presentation still runs: the system timer stands in for
// the stream, started when the music failed and moved on by skips.
class SilentMusic final : public SoundtrackTime {
public:
    void start() {
        started = std::chrono::steady_clock::now();
        skipped = 0;
    }
    int32_t now() override {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        return int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() + skipped);
    }
    void skip(int32_t milliseconds) override { skipped += milliseconds; }

private:
    std::chrono::steady_clock::time_point started;
    int64_t skipped = 0;
};

HeardMusic heardMusic;
SilentMusic silentMusic;
SoundtrackTime* playing = nullptr;  // the one of the two in use

LoadResult playSilently(const LoadResult& failure) {
    platform::closeSound();
    musicStream = nullptr;
    silentMusic.start();
    playing = &silentMusic;
    useSoundtrackTime(playing);
    return failure;
}

LoadResult failWithSoundError() {
    const LoadResult failure = soundtrackFailure(platform::lastSoundFailure());
    printSoundtrackFailure(failure);
    return playSilently(failure);
}

}  // namespace

LoadResult startMusic() {
    if (!platform::initSound(soundtrackRate, 32, 0)) return failWithSoundError();
    musicBytes = readSoundtrackFile();
    if (musicBytes.empty()) return playSilently(musicBytes.result);

    // A stream that did not open makes the play call fail with its reason.
    musicStream = platform::openStream(musicBytes.data(), musicStreamMode, int(musicBytes.size));
    platform::setStreamEndCallback(musicStream, onStreamEnd, 0);
    const int channel = platform::playStream(platform::anyChannel, musicStream);
    if (channel == -1) return failWithSoundError();
    platform::setPan(channel, platform::stereoPan);
    playing = &heardMusic;
    useSoundtrackTime(playing);
    return musicBytes.result;
}

signed char onStreamEnd(platform::SoundStream* stream, void*, int, int) {
    printStreamEnd();
    platform::playStream(platform::anyChannel, stream);
    return 1;
}

int32_t musicTime() {
    if (playing == &heardMusic) return heardMusic.heard();
    return playing ? playing->now() : 0;
}
