/*
 * Helpers for tests that drive h7 and ffmpeg through the shell and judge them by the files they
 * leave. A test usually writes its input with writeText or movingShow, passes that directory to
 * runH7, then compares output through fileNames, readText or frameDigests. Each runH7 call writes
 * to the same two capture files, so it reads them into its result before returning.
 */
#include "tools/h7_run.h"

#include "support/mp3_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

// A file that cannot be opened reads as an empty string, with no test failure.
std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> fileNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // ASSERT returns from this function only; the calling test runs on after the failure.
    ASSERT_TRUE(file.good()) << path;
}

H7Result runH7(const std::string& arguments, const std::string& directory, const std::string& environment) {
    const std::string out = testDirectory() + "h7.out";
    const std::string err = testDirectory() + "h7.err";
    // Libraries that h7 loads and unloads at run time (the GL and sound
    // drivers) leave leak reports that cannot be told apart from ours.
    const std::string command =
        "cd '" + directory + "' && ASAN_OPTIONS=detect_leaks=0 " + environment + H7_BINARY " " + arguments + " >'" + out + "' 2>'" +
        err + "'";
    const int raw = std::system(command.c_str());
    H7Result result;
    // system() gives a wait status, not an exit code: on Linux, exit 2 arrives as 512.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readText(out);
    result.err = readText(err);
    return result;
}

std::string movingShow(const std::string& name) {
    const std::string dir = makeDataDirectory(name);
    writeText(dir + "/data/errortest.qms",
              "createColorRGB 0 : 255 200 0\n"
              "createColorRGB 1 : 0 0 0\n"
              "createColorRGB 2 : 40 90 255\n"
              "interpolateColor 1 : 2 0 : 0 3\n"
              "backgroundSun 0 3 : 1 0 : 0.3\n"
              "resetCircleSpekakel 0 0 0 -3\n"
              "drawCircleSpektakel 0 3 20 0 0.8\n");
    return dir;
}

// Decoded frames of a video, one MD5 per frame.
std::string frameDigests(const std::string& video, const std::string& directory) {
    const std::string digests = directory + "/" + std::filesystem::path(video).stem().string() + ".md5";
    const std::string command = "ffmpeg -v error -i '" + video + "' -map 0:v -f framemd5 '" + digests + "'";
    // EXPECT, since ASSERT needs a function returning void.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string lines;
    for (std::string text = readText(digests); !text.empty();) {
        const size_t end = text.find('\n');
        const std::string line = text.substr(0, end);
        // Keeps what follows the last comma: "0, 3, 3, 1, 900, ab12" gives " ab12", so timestamps
        // do not affect the comparison.
        if (!line.empty() && line[0] != '#') lines += line.substr(line.rfind(',') + 1) + "\n";
        text = end == std::string::npos ? "" : text.substr(end + 1);
    }
    return lines;
}
