// Save to new picture in h7 preview: the script of the sample presentation
// edited (a colour line changed), then the reload behind the picture and the
// next frame drawn, as the preview does once its watch sees the change (it
// looks every watchIntervalMs, which adds up to that much). Goal: under 0.5 s.
//
//   build/bench/reload_bench [DIR]   (a copy of a presentation; it edits the script)
#include "app/startup.h"
#include "media/presentation_files.h"
#include "tools/h7/common/offscreen.h"
#include "tools/h7/preview/preview_session.h"

#include "platform/gl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc > 1 && chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::stringstream original;
    original << std::ifstream(scriptFile).rdbuf();
    if (!openOffscreenContext()) return 1;
    PreviewSession session(60);
    if (!session.load()) return 1;
    session.seek(90000);
    session.drawNextFrame();
    std::vector<double> seconds;
    for (int edit = 0; edit < 5; ++edit) {
        std::ofstream(scriptFile) << original.str() << "createColorRGB 0 : " << edit * 40 << " 0 0\n";
        const auto written = std::filesystem::last_write_time(scriptFile);
        std::filesystem::last_write_time(scriptFile, written + std::chrono::seconds(edit + 1));
        const auto start = std::chrono::steady_clock::now();
        if (!session.reloadIfChanged()) return 1;
        session.drawNextFrame();
        glFinish();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::printf("edit %d: reload and new frame %.3f s\n", edit + 1, seconds.back());
    }
    std::ofstream(scriptFile) << original.str();
    std::sort(seconds.begin(), seconds.end());
    const double watch = watchIntervalMs / 1000.0;
    std::printf("median %.3f s; with the %d ms watch at worst %.3f s (goal 0.5 s): %s\n", seconds[2], watchIntervalMs,
                seconds[2] + watch, seconds[2] + watch < 0.5 ? "met" : "missed");
    return 0;
}
