/*
 * Loads a script behind a marker line on the console, so that the lines printed by the load can be
 * cut out afterwards.
 */
#include "script/script_fixture.h"

#include "script/loader.h"
#include "support/temp_dir.h"
#include "text/console.h"

#include <fstream>

namespace {

const char* const loadMarker = "--- script test: load begins ---";

}  // namespace

std::string stored(const std::string& message) {
    std::string text = message.substr(0, 78);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void ScriptTest::load(const std::string& text) {
    const std::string path = testDirectory() + "script.qms";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before loadScript opens it.
    std::ofstream(path, std::ios::binary) << text;
    console.print(loadMarker);
    ASSERT_TRUE(loadScript(timeline, path.c_str()).ok());
}

std::vector<std::string> ScriptTest::printedAfter(const std::string& prefix) {
    const std::string stop = prefix.empty() ? std::string(loadMarker) : prefix;
    std::vector<std::string> lines;
    // The console holds its newest line first; inserting at the front restores printing order.
    for (const ConsoleLine& line : console.lines) {
        std::string text = stored(line.text);
        if (text.compare(0, stop.size(), stop) == 0) break;
        lines.insert(lines.begin(), text);
    }
    return lines;
}
