// The piece itself: tempo, chords, melodies and the sections that say who plays when.
#pragma once

#include <string>
#include <vector>

#include "bus.h"

constexpr double beatsPerMinute = 120.0;
constexpr double secondsPerBeat = 60.0 / beatsPerMinute;
constexpr int beatsPerBar = 4;
constexpr double secondsPerBar = secondsPerBeat * beatsPerBar;

// What a section lets play; combined as bit flags.
enum Part : unsigned {
    kick = 1u << 0,
    snare = 1u << 1,
    hats = 1u << 2,
    sixteenthHats = 1u << 3,
    bass = 1u << 4,
    pads = 1u << 5,
    heldPad = 1u << 6,  // one chord held through the whole section instead of one per bar
    lead = 1u << 7,
    leadOctave = 1u << 8,  // the lead doubled an octave below
    arpeggio = 1u << 9,
    halfTime = 1u << 10,  // kick on 1, snare on 3
    fill = 1u << 11,      // snare roll over the second half of the section's last bar
};

struct Section {
    const char *name;
    int firstBar;
    int bars;
    unsigned parts;
    int progression;  // index into the chord progressions, one chord per bar
    int melody;       // index into the melodies, or -1
    double padCutoffFrom;  // the pad filter sweeps from here ...
    double padCutoffTo;    // ... to here over the section
};

const std::vector<Section> &sections();
int songBars();
double songSeconds();

// Renders the whole piece, mixed and normalized to a peak below full scale.
Bus renderSong();

// The section timeline as Markdown, for whoever cuts pictures on this music.
std::string arrangementMarkdown();
