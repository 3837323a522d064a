// Building blocks of the soundtrack synthesizer: band-limited oscillators, a state-variable
// filter, envelopes and a reproducible noise source. Everything is plain double arithmetic on
// one sample at a time, so the same source always renders the same piece.
#pragma once

#include <cstdint>

namespace synth {

constexpr double sampleRate = 44100.0;
constexpr double pi = 3.14159265358979323846;

// Equal temperament, MIDI numbering: note 69 is A4 = 440 Hz.
double noteFrequency(double midiNote);

// A phase accumulator with polyBLEP-corrected saw and pulse waves (no audible aliasing at the
// pitches this piece uses) plus plain sine and triangle.
struct Oscillator {
    double phase = 0.0;

    double saw(double frequency);
    double pulse(double frequency, double width);
    double sine(double frequency);
    double triangle(double frequency);

private:
    double advance(double frequency);
};

// Zero-delay-feedback state-variable filter: stable for any cutoff below Nyquist and any
// resonance, so cutoff sweeps never blow up.
struct Filter {
    double lowpass(double input, double cutoffHz, double resonance);
    double highpass(double input, double cutoffHz, double resonance);

private:
    double state1 = 0.0;
    double state2 = 0.0;
    double low = 0.0;
    double high = 0.0;
    void step(double input, double cutoffHz, double resonance);
};

// White noise in -1..1 from a 32-bit xorshift; the seed fixes the sequence.
struct Noise {
    explicit Noise(uint32_t seed) : state(seed) {}
    double next();

private:
    uint32_t state;
};

// Linear attack, exponential-ish decay to the sustain level, linear release after `length`.
// `t` is the time since the note began, in seconds.
double adsr(double t, double length, double attack, double decay, double sustain, double release);

// exp(-t / time): the percussive decay of drums and plucks.
double decay(double t, double time);

}  // namespace synth
