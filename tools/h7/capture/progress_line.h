// The capture's progress on standard error: frame, presentation time, frames
// per second and the time left. On a terminal one line is redrawn in place;
// otherwise a line is added every few seconds.
#pragma once
#include <chrono>
#include <cstdint>

class ProgressLine {
public:
    // `lastMs` is the presentation time at which the capture ends.
    ProgressLine(int64_t lastMs, int framesPerSecond);
    void update(int64_t frame, int64_t timeMs);
    // The final figures, on a line of their own.
    void finish(int64_t frames, int64_t timeMs);

private:
    void print(int64_t frame, int64_t timeMs, bool last);

    using Clock = std::chrono::steady_clock;
    int64_t lastMs;
    int framesPerSecond;
    bool terminal;
    Clock::time_point started = Clock::now();
    Clock::time_point printed = started;
};
