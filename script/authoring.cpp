/*
 * Gathers a script's show end, tempo and markers, and turns times into beats and back.
 * readShowFacts stores a line's values only after authoringProblem has passed them, and the later
 * arithmetic leans on those ranges: milliseconds fit in 32 bits, and a tempo line brings no zero
 * to divide by.
 */
#include "script/authoring.h"

#include "platform/file_bytes.h"
#include "platform/windows_path.h"

#include <algorithm>
#include <cmath>

namespace {

// A day: far beyond any show, and its milliseconds fit in 32 bits.
constexpr float longestShowSeconds = 86400.0f;

// Multiplied in double, since a float holds every whole number only up to 16777216, under five
// hours of milliseconds.
int32_t toMs(float seconds) { return int32_t(std::lround(double(seconds) * 1000.0)); }

}  // namespace

double Tempo::beatMs(int64_t index) const {
    // Needs a tempo above 0. At 120 beats per minute and an offset of 1 second, beat 3 is at 1000
    // + 1500 = 2500.
    return double(offsetSeconds) * 1000.0 + double(index) * 60000.0 / double(beatsPerMinute);
}

// Half a millisecond early still counts: a beat's time rounded to whole
// milliseconds lies in that beat.
int64_t Tempo::beatAt(int64_t timeMs) const {
    // floor, unlike truncation, gives times before the first bar negative beats. At 180 beats per
    // minute without offset, beat 1 begins at 333.33; time 333 gives 333.5 * 180 / 60000 = 1.0005,
    // so beat 1.
    return int64_t(std::floor((double(timeMs) + 0.5 - beatMs(0)) * double(beatsPerMinute) / 60000.0));
}

int64_t Tempo::nearestBeatMs(int64_t timeMs) const {
    const int64_t before = beatAt(timeMs);
    const double early = beatMs(before), late = beatMs(before + 1);
    // A tie goes to the earlier beat.
    return std::llround(double(timeMs) - early <= late - double(timeMs) ? early : late);
}

const char* authoringProblem(const ScriptLine& line) {
    const std::vector<ScriptValue>& v = line.values;
    switch (line.keyword->declares) {
    case Declares::showEnd:
        // The negated range also refuses a NaN, which fails both comparisons.
        if (!(v[0].number > 0.0f && v[0].number <= longestShowSeconds))
            return "endShow takes a time above 0 and at most 86400 seconds; the line is ignored";
        return nullptr;
    case Declares::tempo:
        if (!(v[0].number > 0.0f && v[0].number <= 1000.0f))
            return "tempo takes above 0 and at most 1000 beats per minute; the line is ignored";
        if (line.supplied > 1 && (v[1].integer < 1 || v[1].integer > 64))
            return "tempo takes 1 to 64 beats to the bar; the line is ignored";
        if (line.supplied > 2 && !(v[2].number >= 0.0f && v[2].number <= longestShowSeconds))
            return "tempo's first bar begins at 0 to 86400 seconds; the line is ignored";
        return nullptr;
    case Declares::marker:
        if (!(v[0].number >= 0.0f && v[0].number <= longestShowSeconds))
            return "a marker stands at 0 to 86400 seconds; the line is ignored";
        return nullptr;
    default: return nullptr;
    }
}

ShowFacts readShowFacts(const ParsedScript& script) {
    ShowFacts facts;
    for (const ScriptLine& line : script.lines) {
        // The line's own problem is tested first, because authoringProblem reads its values
        // unchecked.
        if (line.problem != LineProblem::none || !line.keyword->authoring() || authoringProblem(line)) continue;
        const std::vector<ScriptValue>& v = line.values;
        switch (line.keyword->declares) {
        case Declares::showEnd: facts.endMs = toMs(v[0].number); break;
        case Declares::tempo:
            facts.tempo = {v[0].number, line.supplied > 1 ? v[1].integer : 4, line.supplied > 2 ? v[2].number : 0.0f};
            break;
        case Declares::marker: facts.markers.push_back({toMs(v[0].number), v[1].text}); break;
        default: break;
        }
    }
    std::stable_sort(facts.markers.begin(), facts.markers.end(),
                     [](const Marker& a, const Marker& b) { return a.timeMs < b.timeMs; });
    return facts;
}

std::string barBeatText(const Tempo& tempo, int64_t timeMs) {
    const int64_t beat = tempo.beatAt(timeMs);
    if (beat < 0) return "";
    // With 4 beats to the bar, beat 5 gives 5 / 4 + 1 = 2 and 5 % 4 + 1 = 2, so "2.2".
    return std::to_string(beat / tempo.beatsPerBar + 1) + "." + std::to_string(beat % tempo.beatsPerBar + 1);
}

ShowFacts readScriptShowFacts(const std::string& path) {
    // Found as the player finds its script, in any letter case.
    const FileBytes file = readWholeFile(platform::resolveWindowsPath(path).path.c_str());
    if (!file.result.ok()) return {};
    return readShowFacts(parseScript(file.text()));
}
