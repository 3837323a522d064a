// libFuzzer target: the scene script parse on its own, with no file, window
// or OpenGL: any bytes must read as lines without a crash, and every value a
// line keeps must belong to its keyword.
#include "script/parse.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ParsedScript script = parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    int32_t lines = 0;
    for (const ScriptLine& line : script.lines) {
        ++lines;
        if (line.text.size() > size_t(scriptLineSize - 1)) std::abort();
        if (line.keyword && line.values.size() != size_t(line.keyword->valueCount)) std::abort();
        if (line.problem == LineProblem::none && !line.keyword) std::abort();
    }
    const ScriptCounts& c = script.counts;
    if (c.scenes + c.images + c.colours + c.events != lines) std::abort();
    return 0;
}
