// Runs the built h7 tool as a child process and collects what it said.
#pragma once
#include <string>
#include <vector>

struct H7Result {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// `arguments` go through the shell as written, in `directory`; the child
// inherits the test's environment (offscreen video, dummy audio) and
// `environment` ("NAME=value ", as the shell takes it before a command).
H7Result runH7(const std::string& arguments, const std::string& directory = ".", const std::string& environment = "");

std::string readText(const std::string& path);
// The names of the files in `dir`, sorted.
std::vector<std::string> fileNames(const std::string& dir);
void writeText(const std::string& path, const std::string& text);

// A small show in a fresh directory whose frames all differ (a fading sky, a
// seeded pool of circles): a lost, repeated or changed frame shows.
std::string movingShow(const std::string& name);
// The decoded frames of a video, one MD5 per frame and line (ffmpeg's
// framemd5, kept in `directory`).
std::string frameDigests(const std::string& video, const std::string& directory);
