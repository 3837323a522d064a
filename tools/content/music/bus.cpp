/*
 * Mixes samples into a stereo track and processes whole tracks in place, except for the echo,
 * which returns a new one. Times arrive in seconds and are turned into frames with the common
 * sample rate. Both sides get the same gain in ducking, fading and normalizing, so the stereo
 * balance survives them.
 */
#include "bus.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

void Bus::add(std::size_t frame, double value, double pan) {
    // Sounds may ring past the end of the track; those frames are dropped.
    if (frame >= frames()) return;
    // Maps pan -1..1 to an angle of 0..pi/2. In the centre both gains are 0.707, and their squares
    // add up to 1 at any pan.
    double angle = (pan + 1.0) * synth::pi / 4.0;
    left[frame] += static_cast<float>(value * std::cos(angle));
    right[frame] += static_cast<float>(value * std::sin(angle));
}

void Bus::addBus(const Bus &other, double gain) {
    for (std::size_t i = 0; i < frames() && i < other.frames(); ++i) {
        left[i] += static_cast<float>(other.left[i] * gain);
        right[i] += static_cast<float>(other.right[i] * gain);
    }
}

Bus echo(const Bus &send, double delaySeconds, double feedback) {
    Bus out(send.frames());
    // An impulse of 1 on both sides at frame 0 with feedback 0.45 returns as 1 on the left after
    // one delay, 0.45 on the right after two and 0.2025 on the left after three.
    std::size_t delay = static_cast<std::size_t>(delaySeconds * synth::sampleRate);
    // Each side feeds the other's delay line, so the repeats bounce left and right.
    for (std::size_t i = delay; i < send.frames(); ++i) {
        double mono = 0.5 * (send.left[i - delay] + send.right[i - delay]);
        out.left[i] = static_cast<float>(mono + feedback * out.right[i - delay]);
        out.right[i] = static_cast<float>(feedback * out.left[i - delay]);
    }
    return out;
}

void duck(Bus &bus, const std::vector<double> &kickTimes, double depth, double recoverySeconds) {
    // The single forward pass below needs the kicks in time order, so a sorted copy is used.
    std::vector<double> sorted = kickTimes;
    std::sort(sorted.begin(), sorted.end());
    std::size_t next = 0;
    // Far enough in the past that the track keeps its full level until the first kick.
    double lastKick = -1e9;
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        double t = i / synth::sampleRate;
        while (next < sorted.size() && sorted[next] <= t) lastKick = sorted[next++];
        double gain = 1.0 - depth * synth::decay(t - lastKick, recoverySeconds);
        bus.left[i] = static_cast<float>(bus.left[i] * gain);
        bus.right[i] = static_cast<float>(bus.right[i] * gain);
    }
}

void fadeOut(Bus &bus, double seconds) {
    std::size_t length = static_cast<std::size_t>(seconds * synth::sampleRate);
    // A fade longer than the track covers all of it, instead of wrapping below zero.
    std::size_t first = bus.frames() > length ? bus.frames() - length : 0;
    for (std::size_t i = first; i < bus.frames(); ++i) {
        double gain = static_cast<double>(bus.frames() - i) / static_cast<double>(bus.frames() - first);
        // The gain is applied twice for a squared curve: halfway through the fade the level is
        // 0.25.
        bus.left[i] = static_cast<float>(bus.left[i] * gain * gain);
        bus.right[i] = static_cast<float>(bus.right[i] * gain * gain);
    }
}

double normalize(Bus &bus, double peak) {
    float largest = 0.0f;
    for (std::size_t i = 0; i < bus.frames(); ++i)
        largest = std::max({largest, std::fabs(bus.left[i]), std::fabs(bus.right[i])});
    // A silent track has no peak to divide by and is left as it is.
    if (largest == 0.0f) return 1.0;
    double factor = peak / largest;
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        bus.left[i] = static_cast<float>(bus.left[i] * factor);
        bus.right[i] = static_cast<float>(bus.right[i] * factor);
    }
    return factor;
}
