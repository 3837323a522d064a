/*
 * Synthesizes drum hits and notes sample by sample and adds them to a track at their start time.
 * Each function sets up its oscillators, noise and filters, then hands render a lambda that turns
 * the time since the start of the note into one sample. The generators carry state from one sample
 * to the next, so the lambda must run exactly once per frame, in order, and every note or voice
 * needs its own set.
 */
#include "instruments.h"

#include <cmath>
#include <cstddef>

#include "synth.h"

using namespace synth;

namespace {

// Rounds to the nearest frame, so a time a hair below a frame boundary does not land one frame
// early.
std::size_t frameAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds * sampleRate)); }

// Calls `sample(t)` for every frame from `start` for `duration` seconds and adds the result.
// Percussive sounds run for about seven of their decay times, so that they end below -60 dB
// instead of being cut off with a click.
template <typename Sample>
void render(Bus &bus, double start, double duration, double pan, Sample sample) {
    std::size_t first = frameAt(start);
    std::size_t count = frameAt(duration);
    for (std::size_t i = 0; i < count; ++i) bus.add(first + i, sample(i / sampleRate), pan);
}

}  // namespace

void addKick(Bus &bus, double time, double velocity) {
    Oscillator body;
    Noise click(0x4b1c4u);
    render(bus, time, 1.1, 0.0, [&](double t) {
        // The pitch drops from 158 Hz at the strike towards 48 Hz; after 0.03 s it is near 88 Hz.
        double pitch = 48.0 + 110.0 * decay(t, 0.03);
        double tone = body.sine(pitch) * decay(t, 0.16);
        double attack = click.next() * decay(t, 0.004) * 0.3;
        return velocity * 0.9 * (tone + attack);
    });
}

void addSnare(Bus &bus, double time, double velocity) {
    Oscillator body;
    // The start time in milliseconds varies the seed, so hits at different times get different
    // noise while each rendering of the song repeats exactly.
    Noise noise(0x5a4e3u + static_cast<unsigned>(time * 1000.0));
    Filter colour;
    render(bus, time, 0.65, 0.1, [&](double t) {
        double tone = body.triangle(185.0 + 40.0 * decay(t, 0.02)) * decay(t, 0.05);
        double rattle = colour.highpass(noise.next(), 1200.0, 0.2) * decay(t, 0.09);
        return velocity * 0.5 * (0.6 * tone + rattle);
    });
}

void addHat(Bus &bus, double time, double velocity, bool open) {
    Noise noise(0x4a7u + static_cast<unsigned>(time * 1000.0));
    Filter tone;
    // About seven decay times each: 7 * 0.12 = 0.84 s open, 7 * 0.025 = 0.175 s closed.
    double length = open ? 0.85 : 0.2;
    render(bus, time, length, -0.3, [&](double t) {
        double hiss = tone.highpass(noise.next(), 7000.0, 0.3);
        return velocity * 0.18 * hiss * decay(t, open ? 0.12 : 0.025);
    });
}

void addBass(Bus &bus, const Note &note, double brightness) {
    Oscillator saw;
    Oscillator sub;
    Filter lowpass;
    double frequency = noteFrequency(note.pitch);
    // The extra 0.05 s leaves room for the 0.04 s release after the note ends.
    render(bus, note.start, note.length + 0.05, 0.0, [&](double t) {
        // At brightness 0.8 the cutoff starts at 120 + 300 + 1440 = 1860 Hz and falls towards 120
        // Hz.
        double cutoff = 120.0 + (300.0 + 1800.0 * brightness) * decay(t, 0.09);
        double wave = 0.7 * saw.saw(frequency) + 0.5 * sub.sine(frequency);
        double level = adsr(t, note.length, 0.004, 0.2, 0.7, 0.04);
        return note.velocity * 0.38 * level * lowpass.lowpass(wave, cutoff, 0.35);
    });
}

void addPad(Bus &bus, const Note &note, double cutoffHz) {
    static const double detune[3] = {-0.08, 0.0, 0.07};
    static const double pans[3] = {-0.7, 0.0, 0.7};
    double release = 1.2;
    for (int voice = 0; voice < 3; ++voice) {
        Oscillator saw;
        // Staggered phases of 0, 0.31 and 0.62 keep the three saws from starting in step and
        // peaking together.
        saw.phase = 0.31 * voice;
        Filter lowpass;
        double frequency = noteFrequency(note.pitch + detune[voice]);
        render(bus, note.start, note.length + release, pans[voice], [&](double t) {
            double level = adsr(t, note.length, 0.35, 0.8, 0.8, release);
            return note.velocity * 0.065 * level * lowpass.lowpass(saw.saw(frequency), cutoffHz, 0.15);
        });
    }
}

void addLead(Bus &bus, const Note &note) {
    Oscillator pulse;
    Oscillator vibrato;
    Filter lowpass;
    render(bus, note.start, note.length + 0.15, 0.15, [&](double t) {
        // No vibrato for the first 0.2 s, then a linear rise to 0.18 semitones at 0.5 s; at 0.35 s
        // the depth is 0.09.
        double depth = 0.18 * std::fmin(1.0, std::fmax(0.0, t - 0.2) / 0.3);
        double frequency = noteFrequency(note.pitch + depth * vibrato.sine(5.5));
        double cutoff = 1400.0 + 2600.0 * decay(t, 0.25);
        double level = adsr(t, note.length, 0.01, 0.3, 0.75, 0.12);
        return note.velocity * 0.16 * level * lowpass.lowpass(pulse.pulse(frequency, 0.35), cutoff, 0.2);
    });
}

void addPluck(Bus &bus, const Note &note, double pan) {
    Oscillator tone;
    Oscillator overtone;
    double frequency = noteFrequency(note.pitch);
    // The pluck rings for a fixed 0.85 s, about seven decay times, whatever the note's length.
    render(bus, note.start, 0.85, pan, [&](double t) {
        double wave = tone.triangle(frequency) + 0.3 * overtone.sine(2.0 * frequency) * decay(t, 0.05);
        // The last factor ramps the level up over 2 ms, so the sound starts from zero without a
        // click.
        return note.velocity * 0.12 * wave * decay(t, 0.12) * std::fmin(1.0, t / 0.002);
    });
}
