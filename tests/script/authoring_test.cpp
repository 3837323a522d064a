// The authoring lines (endShow, tempo, marker): what they are read as, which
// values are refused, and the bar and beat arithmetic the tools count with.
#include "script/authoring.h"
#include "script/loader.h"
#include "script/script_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One script line and the two verdicts it must get: the parser's problem code and, when that is
// none, whether authoringProblem accepts the values. In rows with another problem taken is false
// but is not looked at.
struct AuthoringCase {
    const char* line;
    LineProblem problem;
    bool taken;  // read without a problem and accepted
};

TEST(Authoring, LinesReadAndRefused) {
    // A value left out is the parser's problem; a value out of range reads cleanly and is refused
    // later. So "endShow" gives missingValues, while "endShow 0" and "endShow 90000" give none and
    // are not taken. The second and third tempo values may be left out, but a marker needs its
    // name.
    const AuthoringCase cases[] = {
        {"endShow 45\n", LineProblem::none, true},
        {"endShow 0.5\n", LineProblem::none, true},
        {"endShow 0\n", LineProblem::none, false},
        {"endShow -3\n", LineProblem::none, false},
        {"endShow 90000\n", LineProblem::none, false},
        {"endShow\n", LineProblem::missingValues, false},
        {"tempo 120\n", LineProblem::none, true},
        {"tempo 90 3\n", LineProblem::none, true},
        {"tempo 128 4 0.25\n", LineProblem::none, true},
        {"tempo 0\n", LineProblem::none, false},
        {"tempo 2000\n", LineProblem::none, false},
        {"tempo 120 0\n", LineProblem::none, false},
        {"tempo 120 4 -1\n", LineProblem::none, false},
        {"tempo\n", LineProblem::missingValues, false},
        {"marker 12.5 drop\n", LineProblem::none, true},
        {"marker -1 early\n", LineProblem::none, false},
        {"marker 12\n", LineProblem::missingValues, false},
    };
    for (const AuthoringCase& c : cases) {
        const ParsedScript read = parseScript(c.line);
        // Fatal on purpose, because the next line indexes the first element.
        ASSERT_EQ(read.lines.size(), 1u) << c.line;
        const ScriptLine& line = read.lines[0];
        EXPECT_EQ(line.problem, c.problem) << c.line;
        // Authoring lines must not be counted for a timeline slot.
        EXPECT_EQ(line.counted, Counted::nothing) << c.line;
        EXPECT_EQ(read.counts.events, 0) << c.line;
        if (line.problem == LineProblem::none) {
            // A null result from authoringProblem means the line is accepted.
            EXPECT_EQ(authoringProblem(line) == nullptr, c.taken) << c.line;
        }
    }
}

TEST(Authoring, ShowFactsFromTheScript) {
    const ShowFacts none = readShowFacts(parseScript("playScene 0 1 2\n"));
    EXPECT_EQ(none.endMs, 186000) << "a script without endShow keeps the show's old length";
    EXPECT_FALSE(none.tempo.given());
    EXPECT_TRUE(none.markers.empty());

    // Refused and repeated lines are mixed in: endShow 30 gives way to 45.5, the refused -1
    // changes nothing, and 45.5 s becomes 45500 ms. The second tempo line replaces the first.
    const ShowFacts facts = readShowFacts(parseScript("endShow 30\n"
                                                      "marker 20 chorus\n"
                                                      "tempo 100\n"
                                                      "  endShow 45.5\n"
                                                      "endShow -1\n"
                                                      "tempo 90 3 1.5\n"
                                                      "marker 4 verse\n"
                                                      "marker 4 second\n"));
    EXPECT_EQ(facts.endMs, 45500) << "the last accepted endShow holds; indented lines count";
    EXPECT_FLOAT_EQ(facts.tempo.beatsPerMinute, 90.0f);
    EXPECT_EQ(facts.tempo.beatsPerBar, 3);
    EXPECT_FLOAT_EQ(facts.tempo.offsetSeconds, 1.5f);
    ASSERT_EQ(facts.markers.size(), 3u);
    EXPECT_EQ(facts.markers[0].name, "verse") << "markers by time, equal times in file order";
    EXPECT_EQ(facts.markers[1].name, "second");
    EXPECT_EQ(facts.markers[2].timeMs, 20000);
}

struct BeatCase {
    int64_t timeMs;
    const char* barBeat;
    int64_t nearestMs;
};

TEST(Authoring, BarsAndBeats) {
    // 120 beats a minute, 3 to the bar, the first bar at 1 s: a beat every 500 ms.
    const Tempo tempo{120.0f, 3, 1.0f};
    // The text names the beat already begun, while nearestBeatMs rounds: 2499 is still "1.3" but
    // nearest to 2500. Exactly halfway goes to the earlier beat, so 1250 gives 1000 and 1251 gives
    // 1500. At 61000, 120 beats have passed, which is 40 bars of 3, hence "41.1". Before the first
    // bar the text is empty.
    const BeatCase cases[] = {
        {0, "", 0},           {999, "", 1000},       {1000, "1.1", 1000}, {1249, "1.1", 1000},
        {1250, "1.1", 1000},  {1251, "1.1", 1500},   {1500, "1.2", 1500}, {2499, "1.3", 2500},
        {2500, "2.1", 2500},  {61000, "41.1", 61000},
    };
    for (const BeatCase& c : cases) {
        EXPECT_EQ(barBeatText(tempo, c.timeMs), c.barBeat) << c.timeMs;
        EXPECT_EQ(tempo.nearestBeatMs(c.timeMs), c.nearestMs) << c.timeMs;
    }
    // A tempo whose beat is no whole number of milliseconds: the beat's time
    // rounded to a millisecond is still that beat.
    const Tempo odd{137.0f, 4, 0.0f};
    // A beat lasts 60000 / 137 = 437.956 ms, so beat 1000 falls at 437956.2 and is rounded down to
    // 437956. Plain truncation in beatAt would then answer 999.
    EXPECT_EQ(odd.beatAt(std::llround(odd.beatMs(1000))), 1000);
}

TEST_F(ScriptTest, TheLoadedShowEndsWhereTheScriptSays) {
    load("endShow 10\ntempo 120\nmarker 2 drop\n");
    EXPECT_EQ(timeline.show.endMs, 10000);
    EXPECT_TRUE(timeline.show.tempo.given());
    ASSERT_EQ(timeline.show.markers.size(), 1u);
    EXPECT_EQ(timeline.show.markers[0].name, "drop");
    // Loads into the same timeline, so the 10 s of the first script must not survive.
    load("playScene 0 1 2\n");
    EXPECT_EQ(timeline.show.endMs, showEndMs) << "a reload without endShow is back at 186 s";
}

}  // namespace
