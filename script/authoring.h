// What the authoring lines of a scene script say about the show as a whole:
// where it ends (endShow), its tempo (tempo) and its named places (marker).
// The player only ends the run there; the tools count bars and beats and
// show the markers.
#pragma once
#include "media/presentation_files.h"
#include "script/parse.h"

#include <cstdint>
#include <string>
#include <vector>

struct Tempo {
    float beatsPerMinute = 0.0f;  // 0: the script gives no tempo
    int32_t beatsPerBar = 4;
    float offsetSeconds = 0.0f;  // where the first bar begins

    bool given() const { return beatsPerMinute > 0.0f; }
    // The time of beat `index`, counted from the first bar's first beat.
    double beatMs(int64_t index) const;
    // The beat that holds timeMs (before the first bar, negative).
    int64_t beatAt(int64_t timeMs) const;
    // The time of the beat nearest to timeMs.
    int64_t nearestBeatMs(int64_t timeMs) const;
};

struct Marker {
    int32_t timeMs = 0;
    std::string name;
};

struct ShowFacts {
    int32_t endMs = showEndMs;  // without an endShow line
    Tempo tempo;
    std::vector<Marker> markers;  // by time; equal times in file order
};

// Why an authoring line's values are not taken (null when they are). The
// line must have been read without a problem.
const char* authoringProblem(const ScriptLine& line);

// The facts of the script's authoring lines that are read without a
// problem; a later endShow or tempo line replaces an earlier one.
ShowFacts readShowFacts(const ParsedScript& script);

// readShowFacts of the scene script at `path` (from the current directory,
// its letter case as the player takes it); a script that cannot be read has
// the facts of none.
ShowFacts readScriptShowFacts(const std::string& path);

// "bar.beat" from 1, or empty when the time lies before the first bar.
std::string barBeatText(const Tempo& tempo, int64_t timeMs);
