// Reading a scene script: its text in; its lines with their numbers,
// keywords, values and problems out. Opens no file, loads nothing, touches no
// global: applying what was read is script/loader's part.
#pragma once
#include "script/keywords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A read takes at most 99 characters, line end included; a longer line comes
// back as several pieces, each read as a line of its own.
constexpr int scriptLineSize = 100;

// One value of a line, as its conversion stores it: "%i" in integer, "%f" in
// number, "%s" in text.
struct ScriptValue {
    int32_t integer = 0;
    float number = 0.0f;
    std::string text;
};

enum class LineProblem : uint8_t {
    none,
    noKeyword,        // the line begins with no keyword
    missingValues,    // fewer values than the keyword's format (a missing colon included)
    valueOutOfRange,  // an integer beyond what 32 bits hold
    indexOutOfRange,  // a world, image or colour index outside what the script declares
};

struct ScriptLine {
    int32_t number = 0;      // line of the file, from 1
    bool continues = false;  // the rest of a line longer than one read takes
    std::string text;        // as read, line end included (CR LF and CR read as LF)
    // Matched after the blanks and tabs that begin the line.
    const Keyword* keyword = nullptr;
    // What the counting pass took the line for: it matches at the first
    // character, so a declaration that begins with blanks counts as an event.
    Counted counted = Counted::event;
    std::vector<ScriptValue> values;  // the keyword's values, in format order
    int32_t supplied = 0;             // how many of them the line gave
    LineProblem problem = LineProblem::none;
    int32_t problemValue = -1;  // which value is out of range
};

struct ScriptCounts {
    int32_t scenes = 0;
    int32_t images = 0;
    int32_t colours = 0;
    int32_t events = 0;
};

struct ParsedScript {
    ScriptCounts counts;
    std::vector<ScriptLine> lines;  // every line that is not ignored, in file order
};

// Lines are ignored when empty (their length, line end included, is 1 or
// less) or when "#" stands in their first column. A UTF-8 byte-order mark at
// the start is skipped.
ParsedScript parseScript(std::string_view text);

// The element count that a world, image or colour index must stay below.
int32_t indexLimit(const ScriptCounts& counts, Role role);
