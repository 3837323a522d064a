// Save to new picture in h7 preview: the script of the sample presentation
// edited (a colour line changed), then the reload behind the picture and the
// next frame drawn, as the preview does once its watch sees the change (it
// looks every 250 ms, which adds up to that much). Goal: under 0.5 s.
//
//   build/bench/reload_bench [DIR]   (a copy of a presentation; it edits the script)
#include "app/startup.h"
#include "tools/h7/common/offscreen.h"
#include "tools/h7/preview/preview_session.h"

#include <GL/gl.h>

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
    original << std::ifstream(scriptFileName).rdbuf();
    if (!openOffscreenContext()) return 1;
    PreviewSession session(60);
    if (!session.load()) return 1;
    session.seek(90000);
    session.drawNextFrame();
    std::vector<double> seconds;
    for (int edit = 0; edit < 5; ++edit) {
        std::ofstream(scriptFileName) << original.str() << "createColorRGB 0 : " << edit * 40 << " 0 0\n";
        const auto written = std::filesystem::last_write_time(scriptFileName);
        std::filesystem::last_write_time(scriptFileName, written + std::chrono::seconds(edit + 1));
        const auto start = std::chrono::steady_clock::now();
        if (!session.reloadIfChanged()) return 1;
        session.drawNextFrame();
        glFinish();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::printf("edit %d: reload and new frame %.3f s\n", edit + 1, seconds.back());
    }
    std::ofstream(scriptFileName) << original.str();
    std::sort(seconds.begin(), seconds.end());
    std::printf("median %.3f s; with the 250 ms watch at worst %.3f s (goal 0.5 s)\n", seconds[2], seconds[2] + 0.25);
    return 0;
}
