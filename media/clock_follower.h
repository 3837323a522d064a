// Smooths a time source that moves in steps into a clock that moves with a
// steady timer. The audio position advances in bursts, once per device
// buffer, and with the jitter of the audio thread; a picture drawn against it
// would stutter. The follower runs on the steady timer and is pulled gently
// towards the source, so it never steps backwards; only a jump of the source
// (a seek, the restart of the stream) moves it at once.
#pragma once

class ClockFollower {
public:
    // Differences larger than this are jumps of the source, followed at once.
    static constexpr double jumpMs = 100.0;
    // The time over which a difference to the source is worked off.
    static constexpr double pullMs = 250.0;

    // `source` and `now` in ms; `now` from a steady timer. The followed time.
    double follow(double source, double now);

private:
    bool started = false;
    double time = 0.0;
    double lastNow = 0.0;
};
