// The subcommands of h7. Each takes the arguments after its own name and
// returns the process exit status: 0 success, 1 a failure of the input,
// 2 bad arguments, 3 stopped by a signal before the end.
#pragma once
#include <cstdint>
#include <string>

constexpr int exitSuccess = 0;
constexpr int exitInputFailure = 1;
constexpr int exitBadArguments = 2;
constexpr int exitStopped = 3;

// The most frames per second of presentation time a capture or preview draws.
constexpr int maxFramesPerSecond = 1000;
// The latest time a capture takes: the frame after it must still fit the
// clock's 32 bits.
constexpr int64_t maxCaptureTimeMs = INT32_MAX - 1000;

int runWorldDump(int argc, char** argv);
int runWorldImport(int argc, char** argv);
int runCheck(int argc, char** argv);
int runCapture(int argc, char** argv);
int runPreview(int argc, char** argv);
int runTimeline(int argc, char** argv);
int runJoin(int argc, char** argv);
int runPack(int argc, char** argv);
int runNew(int argc, char** argv);

// Makes DIRECTORY, the presentation's folder, the working directory, whose
// data/ the engine reads; false after saying why it could not.
bool enterDirectory(const std::string& directory);
