// The soundtrack in h7 preview: data/1.mp3 through the sound device, played
// at the position of the frame shown. Its heard position, smoothed as the
// player's clock smooths it (media/clock_follower.h), is the preview's time,
// so the picture follows what is heard.
#pragma once
#include "media/clock_follower.h"

#include <chrono>
#include <cstdint>

namespace platform {
struct SoundStream;
}

class PreviewSound {
public:
    PreviewSound() = default;
    PreviewSound(const PreviewSound&) = delete;
    PreviewSound& operator=(const PreviewSound&) = delete;
    ~PreviewSound();

    // Opens the device and the soundtrack, held at 0. False, after saying
    // why (the player's lines for the file), when there is nothing to hear.
    bool start();

    // Where the sound is heard from now on; what was handed to the device
    // before plays out first, and the time stands at `ms` until then.
    void seek(int64_t ms);
    void setPaused(bool paused);
    // A short grain of the sound at `ms` while paused, for a step.
    void playGrain(int64_t ms);
    // Ends a grain whose time is up; call once per pass of the loop.
    void tick();

    // The heard time in ms, counted on across the track's loops, smoothed.
    int64_t now();
    // As heard, unsmoothed.
    int64_t heardMs() const;

private:
    static constexpr int grainMs = 90;
    using Clock = std::chrono::steady_clock;

    platform::SoundStream* stream = nullptr;
    ClockFollower follower;
    // After a seek the time stands at the target until the device is heard
    // there: the follower, which may lead a standing source, starts then.
    bool waitingForSeek = false;
    int64_t seekMs = 0;
    bool paused = true;
    bool grainPlaying = false;
    int64_t grainAt = 0;
    Clock::time_point grainEnds;
};
