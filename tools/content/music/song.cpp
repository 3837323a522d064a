#include "song.h"

#include <cstdio>

#include "instruments.h"
#include "synth.h"

namespace {

struct Chord {
    int root;      // bass note
    int notes[4];  // pad voicing
};

// A minor: i-VI-III-VII for the theme, VI-VII-v-i for the drive, iv-v-VI-VII for the bridge,
// and a closing turn back home.
const Chord progressions[][4] = {
    {{33, {57, 60, 64, 69}}, {29, {53, 57, 60, 65}}, {36, {55, 60, 64, 67}}, {31, {55, 59, 62, 67}}},
    {{29, {53, 57, 60, 65}}, {31, {55, 59, 62, 67}}, {28, {52, 55, 59, 64}}, {33, {57, 60, 64, 69}}},
    {{26, {53, 57, 62, 65}}, {28, {52, 55, 59, 64}}, {29, {53, 57, 60, 65}}, {31, {55, 59, 62, 67}}},
    {{33, {57, 60, 64, 69}}, {29, {53, 57, 60, 65}}, {31, {55, 59, 62, 67}}, {33, {57, 60, 64, 69}}},
};

struct MelodyNote {
    double beat;   // from the start of the eight-bar phrase
    double beats;  // length
    int pitch;
};

const std::vector<MelodyNote> melodies[] = {
    {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 74},     {4, 1.5, 72},  {5.5, 0.5, 69}, {6, 2, 69},
     {8, 1, 67},   {9, 1, 72},     {10, 1, 76}, {11, 1, 79},   {12, 1.5, 79}, {13.5, 0.5, 76}, {14, 2, 74},
     {16, 1, 76},  {17, 1, 79},    {18, 1, 81}, {19, 1, 79},   {20, 1.5, 77}, {21.5, 0.5, 76}, {22, 2, 72},
     {24, 1, 72},  {25, 0.5, 74},  {25.5, 0.5, 76}, {26, 2, 79}, {28, 1, 79}, {29, 1, 74},     {30, 2, 71}},
    {{0, 0.5, 69},  {0.5, 0.5, 72}, {1, 1, 77},     {2, 1, 76},  {3, 1, 72},  {4, 0.5, 71},  {4.5, 0.5, 74},
     {5, 1, 79},    {6, 2, 74},     {8, 1, 76},     {9, 0.5, 79}, {9.5, 0.5, 76}, {10, 1, 71}, {11, 1, 74},
     {12, 3, 72},   {15, 1, 76},    {16, 1, 77},    {17, 1, 81}, {18, 1, 79}, {19, 1, 77},   {20, 1, 79},
     {21, 1, 83},   {22, 2, 79},    {24, 1, 76},    {25, 1, 79}, {26, 1, 83}, {27, 1, 79},   {28, 4, 81}},
};

const std::vector<Section> sectionTable = {
    {"intro", 0, 8, pads | arpeggio, 0, -1, 300.0, 2400.0},
    {"build", 8, 8, kick | hats | bass | pads | arpeggio | fill, 0, -1, 1600.0, 2400.0},
    {"theme", 16, 16, kick | snare | hats | bass | pads | lead | fill, 0, 0, 2200.0, 2200.0},
    {"breakdown", 32, 8, pads | arpeggio | fill, 2, -1, 900.0, 2600.0},
    {"drive", 40, 16, kick | snare | hats | bass | pads | lead | arpeggio | fill, 1, 1, 2400.0, 2400.0},
    {"bridge", 56, 8, kick | snare | halfTime | hats | bass | pads | arpeggio | fill, 2, -1, 1800.0, 3000.0},
    {"climax", 64, 16,
     kick | snare | hats | sixteenthHats | bass | pads | lead | leadOctave | arpeggio | fill, 0, 0, 3000.0,
     3000.0},
    {"outro", 80, 8, kick | hats | bass | pads | arpeggio, 3, -1, 2400.0, 1200.0},
    {"coda", 88, 4, pads | arpeggio, 3, -1, 1200.0, 800.0},
    {"ending", 92, 3, heldPad, 0, -1, 800.0, 500.0},
};

struct Tracks {
    Bus drums;
    Bus low;
    Bus pads;
    Bus leads;
    Bus echoSend;
    std::vector<double> kickTimes;
    explicit Tracks(std::size_t frames) : drums(frames), low(frames), pads(frames), leads(frames), echoSend(frames) {}
};

void playDrums(Tracks &tracks, const Section &section, int barInSection, double barStart) {
    unsigned parts = section.parts;
    for (int beat = 0; beat < beatsPerBar; ++beat) {
        double time = barStart + beat * secondsPerBeat;
        bool kickHere = (parts & halfTime) ? beat == 0 : true;
        if ((parts & kick) && kickHere) {
            addKick(tracks.drums, time, beat == 0 ? 1.0 : 0.9);
            tracks.kickTimes.push_back(time);
        }
        bool snareHere = (parts & halfTime) ? beat == 2 : (beat == 1 || beat == 3);
        if ((parts & snare) && snareHere) addSnare(tracks.drums, time, 1.0);
        if (parts & hats) addHat(tracks.drums, time + 0.5 * secondsPerBeat, 0.8, beat == 3);
        if (parts & sixteenthHats) {
            addHat(tracks.drums, time + 0.25 * secondsPerBeat, 0.35, false);
            addHat(tracks.drums, time + 0.75 * secondsPerBeat, 0.35, false);
        }
    }
    if ((parts & fill) && barInSection == section.bars - 1) {
        for (int step = 8; step < 16; ++step)
            addSnare(tracks.drums, barStart + step * 0.25 * secondsPerBeat, 0.3 + 0.06 * (step - 8));
    }
}

void playBass(Tracks &tracks, const Chord &chord, double barStart, double brightness) {
    static const int octave[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int step = 0; step < 8; ++step) {
        Note note{barStart + step * 0.5 * secondsPerBeat, 0.2, static_cast<double>(chord.root + octave[step]),
                  step % 2 == 0 ? 1.0 : 0.75};
        addBass(tracks.low, note, brightness);
    }
}

void playArpeggio(Tracks &tracks, const Chord &chord, double barStart, double velocity) {
    static const int order[8] = {0, 1, 2, 3, 2, 1, 3, 2};
    for (int step = 0; step < 16; ++step) {
        Note note{barStart + step * 0.25 * secondsPerBeat, 0.1, static_cast<double>(chord.notes[order[step % 8]] + 12),
                  velocity * (step % 4 == 0 ? 1.0 : 0.7)};
        addPluck(tracks.leads, note, step % 2 == 0 ? -0.5 : 0.5);
        addPluck(tracks.echoSend, note, 0.0);
    }
}

void playMelody(Tracks &tracks, const Section &section, int barInSection, double barStart, double velocity) {
    int phraseBar = barInSection % 8;
    for (const MelodyNote &m : melodies[section.melody]) {
        if (m.beat < phraseBar * beatsPerBar || m.beat >= (phraseBar + 1) * beatsPerBar) continue;
        Note note{barStart + (m.beat - phraseBar * beatsPerBar) * secondsPerBeat, m.beats * secondsPerBeat * 0.92,
                  static_cast<double>(m.pitch), velocity};
        addLead(tracks.leads, note);
        addLead(tracks.echoSend, note);
        if (section.parts & leadOctave) {
            Note below = note;
            below.pitch -= 12.0;
            below.velocity *= 0.5;
            addLead(tracks.leads, below);
        }
    }
}

void playBar(Tracks &tracks, const Section &section, int barInSection) {
    double barStart = (section.firstBar + barInSection) * secondsPerBar;
    const Chord &chord = progressions[section.progression][barInSection % 4];
    double progress = section.bars > 1 ? barInSection / (section.bars - 1.0) : 0.0;
    double cutoff = section.padCutoffFrom + (section.padCutoffTo - section.padCutoffFrom) * progress;
    unsigned parts = section.parts;
    playDrums(tracks, section, barInSection, barStart);
    if (parts & bass) playBass(tracks, chord, barStart, (parts & lead) ? 0.8 : 0.5);
    if (parts & pads) {
        for (int n : chord.notes) addPad(tracks.pads, Note{barStart, secondsPerBar, static_cast<double>(n), 1.0}, cutoff);
    }
    if ((parts & heldPad) && barInSection == 0) {
        double length = section.bars * secondsPerBar - 1.0;
        for (int n : chord.notes) addPad(tracks.pads, Note{barStart, length, static_cast<double>(n), 1.0}, cutoff);
    }
    if (parts & arpeggio) playArpeggio(tracks, chord, barStart, (parts & lead) ? 0.5 : 0.9);
    if ((parts & lead) && section.melody >= 0) playMelody(tracks, section, barInSection, barStart, 1.0);
}

}  // namespace

const std::vector<Section> &sections() { return sectionTable; }

int songBars() {
    const Section &last = sectionTable.back();
    return last.firstBar + last.bars;
}

double songSeconds() { return songBars() * secondsPerBar; }

Bus renderSong() {
    std::size_t frames = static_cast<std::size_t>(songSeconds() * synth::sampleRate);
    Tracks tracks(frames);
    for (const Section &section : sectionTable)
        for (int bar = 0; bar < section.bars; ++bar) playBar(tracks, section, bar);

    duck(tracks.pads, tracks.kickTimes, 0.45, 0.18);
    duck(tracks.low, tracks.kickTimes, 0.3, 0.08);
    Bus master(frames);
    master.addBus(tracks.drums, 1.0);
    master.addBus(tracks.low, 1.0);
    master.addBus(tracks.pads, 1.0);
    master.addBus(tracks.leads, 1.0);
    master.addBus(echo(tracks.echoSend, 0.75 * secondsPerBeat, 0.45), 0.35);
    fadeOut(master, 5.0);
    normalize(master, 0.89);  // about -1 dB full scale: no clipping, room for the MP3 encoder
    return master;
}

std::string arrangementMarkdown() {
    std::string text =
        "# Soundtrack arrangement\n\n"
        "Generated by `make_music` together with data/1.mp3; do not edit by hand.\n\n";
    char line[256];
    std::snprintf(line, sizeof line,
                  "%.0f BPM, 4/4: a beat is %.1f s, a bar is %.1f s. %d bars, %.0f s in all "
                  "(the presentation ends at 186 s, in bar 93).\n\n",
                  beatsPerMinute, secondsPerBeat, secondsPerBar, songBars(), songSeconds());
    text += line;
    text += "| Section | Bars | Seconds | Who plays |\n|---|---|---|---|\n";
    static const char *partNames[] = {"kick",  "snare", "hats",   "16th hats", "bass",      "pads",
                                      "held pad", "lead", "lead octave", "arpeggio", "half time", "fill in last bar"};
    for (const Section &s : sectionTable) {
        std::string who;
        for (unsigned bit = 0; bit < sizeof partNames / sizeof partNames[0]; ++bit)
            if (s.parts & (1u << bit)) who += (who.empty() ? "" : ", ") + std::string(partNames[bit]);
        std::snprintf(line, sizeof line, "| %s | %d-%d | %.0f-%.0f | %s |\n", s.name, s.firstBar,
                      s.firstBar + s.bars - 1, s.firstBar * secondsPerBar, (s.firstBar + s.bars) * secondsPerBar,
                      who.c_str());
        text += line;
    }
    text += "\nBar b starts at 2 b seconds; its beats at 2 b, 2 b + 0.5, 2 b + 1, 2 b + 1.5. "
            "The snare falls on beats 2 and 4 (2 b + 0.5 and 2 b + 1.5), except in the half-time bridge "
            "(beat 3 only). Fills roll over the second half of a section's last bar and lead into the cut.\n";
    return text;
}
