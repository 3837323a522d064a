// libFuzzer target: the scene script parse on its own, with no file, window
// or OpenGL: any bytes must read as lines without a crash, every value a
// line keeps must belong to its keyword, and the counts must add up to the
// lines of each kind the table knows (authoring lines count as nothing).
#include "script/parse.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ParsedScript script = parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    ScriptCounts kinds;
    for (const ScriptLine& line : script.lines) {
        switch (line.counted) {
        case Counted::scene: ++kinds.scenes; break;
        case Counted::image: ++kinds.images; break;
        case Counted::colour: ++kinds.colours; break;
        case Counted::event: ++kinds.events; break;
        case Counted::nothing: break;
        }
        // The counting pass matches at the first character: what it takes
        // for nothing is an authoring line there.
        const Keyword* first = findKeyword(line.text.c_str());
        if ((line.counted == Counted::nothing) != (first && first->authoring())) std::abort();
        if (line.text.size() > size_t(scriptLineSize - 1)) std::abort();
        if (line.keyword && line.values.size() != size_t(line.keyword->valueCount)) std::abort();
        if (line.problem == LineProblem::none && !line.keyword) std::abort();
    }
    const ScriptCounts& c = script.counts;
    if (c.scenes != kinds.scenes || c.images != kinds.images || c.colours != kinds.colours || c.events != kinds.events)
        std::abort();
    return 0;
}
