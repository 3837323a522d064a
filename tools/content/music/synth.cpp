/*
 * Makes and shapes sound one sample per call. An oscillator first moves its phase on and then
 * turns it into a wave, while filter and noise update their state from the last call, so samples
 * must be asked for in order and separate voices need separate objects. The envelopes keep no
 * state and work from the time since the note began.
 */
#include "synth.h"

#include <cmath>

namespace synth {

double noteFrequency(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

// Returns the phase step, which polyBlep needs as the width of one sample.
double Oscillator::advance(double frequency) {
    phase += frequency / sampleRate;
    phase -= std::floor(phase);
    return frequency / sampleRate;
}

// Smooths the step of a wave that jumps at phase 0 over one sample on each side of the jump.
static double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator::saw(double frequency) {
    double dt = advance(frequency);
    return 2.0 * phase - 1.0 - polyBlep(phase, dt);
}

double Oscillator::pulse(double frequency, double width) {
    double dt = advance(frequency);
    double value = phase < width ? 1.0 : -1.0;
    // Phase counted from the falling edge: with width 0.25, phase 0.3 gives 0.05 and phase 0.2
    // gives 0.95.
    double fall = phase - width + (phase < width ? 1.0 : 0.0);
    return value + polyBlep(phase, dt) - polyBlep(fall, dt);
}

double Oscillator::sine(double frequency) {
    advance(frequency);
    return std::sin(2.0 * pi * phase);
}

double Oscillator::triangle(double frequency) {
    advance(frequency);
    return 1.0 - 4.0 * std::fabs(phase - 0.5);
}

void Filter::step(double input, double cutoffHz, double resonance) {
    // The cap at 0.45 of the sample rate keeps tan short of its pole at half the rate; the cap on
    // resonance below keeps the damping k at 0.04 or more.
    double g = std::tan(pi * std::fmin(cutoffHz, sampleRate * 0.45) / sampleRate);
    double k = 2.0 - 2.0 * std::fmin(resonance, 0.98);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = input - state2;
    double v1 = a1 * state1 + a2 * v3;
    double v2 = state2 + a2 * state1 + a3 * v3;
    state1 = 2.0 * v1 - state1;
    state2 = 2.0 * v2 - state2;
    low = v2;
    high = input - k * v1 - v2;
}

double Filter::lowpass(double input, double cutoffHz, double resonance) {
    step(input, cutoffHz, resonance);
    return low;
}

double Filter::highpass(double input, double cutoffHz, double resonance) {
    step(input, cutoffHz, resonance);
    return high;
}

// Xorshift maps zero to zero, so the seed must not be 0.
double Noise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 2147483647.5 - 1.0;
}

double adsr(double t, double length, double attack, double decayTime, double sustain, double release) {
    if (t < 0.0) return 0.0;
    double level;
    if (t < attack)
        level = t / attack;
    else
        level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decayTime);
    if (t > length) {
        // The release fades from the level reached at `length`, even in mid-attack: length 0.05
        // with attack 0.1 starts it at 0.5.
        double held = length < attack ? length / attack
                                      : sustain + (1.0 - sustain) * std::exp(-(length - attack) / decayTime);
        level = held * std::fmax(0.0, 1.0 - (t - length) / release);
    }
    return level;
}

double decay(double t, double time) { return t < 0.0 ? 0.0 : std::exp(-t / time); }

}  // namespace synth
