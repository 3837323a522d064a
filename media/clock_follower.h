// Smooths a time source that moves in steps into a clock that moves with a
// steady timer. The audio position advances in bursts, once per device
// buffer, and with the jitter of the audio thread; a picture drawn against it
// would stutter. The follower runs on the steady timer and is pulled gently
// towards the source; it never steps backwards, and waits while the source
// stands still (the audio thread held up). Only a jump forwards (a seek)
// moves it at once. A source that goes back is waited for, never followed:
// the soundtrack's time counts on across the restarts of its stream.
#pragma once

class ClockFollower {
public:
    // A source ahead by more than this has jumped, and is followed at once.
    static constexpr double jumpMs = 100.0;
    // The time over which a difference to the source is worked off.
    static constexpr double pullMs = 250.0;
    // How far the clock may run ahead of the source before it waits for it.
    static constexpr double leadMs = 30.0;

    // `source` and `now` in ms; `now` from a steady timer. The followed time.
    double follow(double source, double now);

private:
    bool started = false;
    double time = 0.0;
    double lastNow = 0.0;
};
