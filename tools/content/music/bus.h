// A stereo track of float samples that notes are added into, and the few processes that act on
// a whole track: the echo, the kick ducking and the final mix-down.
#pragma once

#include <cstddef>
#include <vector>

struct Bus {
    std::vector<float> left;
    std::vector<float> right;

    explicit Bus(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }

    // Adds one sample with constant-power panning: pan -1 is hard left, +1 hard right.
    void add(std::size_t frame, double value, double pan);
    void addBus(const Bus &other, double gain);
};

// Ping-pong echo: the returned track holds only the repeats, alternating between the sides.
Bus echo(const Bus &send, double delaySeconds, double feedback);

// Pulls the track down right after each kick and lets it swell back, so pads breathe with the beat.
void duck(Bus &bus, const std::vector<double> &kickTimes, double depth, double recoverySeconds);

// Fades the last `seconds` of the track to silence.
void fadeOut(Bus &bus, double seconds);

// Scales the track so that its largest sample magnitude is `peak`; returns the factor used.
double normalize(Bus &bus, double peak);
