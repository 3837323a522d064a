#include "script/script_fixture.h"

#include "script/loader.h"
#include "text/console.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

const char* const loadMarker = "--- script test: load begins ---";

}  // namespace

std::string stored(const std::string& message) {
    std::string text = message.substr(0, 78);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void ScriptTest::TearDown() {
    for (const std::string& file : files_) std::remove(file.c_str());
}

std::string ScriptTest::writeFile(const std::string& name, const std::string& text) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("helix7_" + std::to_string(getpid()) + "_" + name)).string();
    std::ofstream(path, std::ios::binary) << text;
    files_.push_back(path);
    return path;
}

void ScriptTest::load(const std::string& text) {
    std::string path = writeFile("script.qms", text);
    console.print(loadMarker);
    loadScript(timeline, path.c_str());
}

std::vector<std::string> ScriptTest::printedAfter(const std::string& prefix) {
    const std::string stop = prefix.empty() ? std::string(loadMarker) : prefix;
    std::vector<std::string> lines;
    for (const ConsoleLine& line : console.lines) {
        std::string text = stored(line.text);
        if (text.compare(0, stop.size(), stop) == 0) break;
        lines.insert(lines.begin(), text);
    }
    return lines;
}
