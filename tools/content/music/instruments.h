// The band: each function renders one struck or played note into a track.
#pragma once

#include "bus.h"

// One played note: times in seconds, pitch as a MIDI note number, velocity 0..1.
struct Note {
    double start;
    double length;
    double pitch;
    double velocity;
};

void addKick(Bus &bus, double time, double velocity);
void addSnare(Bus &bus, double time, double velocity);
void addHat(Bus &bus, double time, double velocity, bool open);
// Saw bass through a low-pass whose envelope opens by `brightness` (0..1).
void addBass(Bus &bus, const Note &note, double brightness);
// Three detuned saws spread across the stereo field, behind a low-pass at `cutoffHz`.
void addPad(Bus &bus, const Note &note, double cutoffHz);
// Pulse-wave lead with delayed vibrato.
void addLead(Bus &bus, const Note &note);
// Short triangle pluck for the arpeggios.
void addPluck(Bus &bus, const Note &note, double pan);
