// The programs the archive's check starts beside h7 (a display server, wine,
// a web server, a browser): found on the PATH, started with their output in
// a log, waited for within a bound. A Process ends its program when it goes.
#pragma once
#include "platform/process.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The first of `names` found as a program on the PATH, as a path; empty when
// none is installed.
std::string installedProgram(const std::vector<std::string>& names);

// Starts `arguments` with `environment` set over this process's, its output
// and errors into `log`; false with why in `failure`.
bool startLogged(platform::Process& child, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& log, std::string& failure);

// Runs `arguments` to its end within `limit` (killed beyond it); true when it
// ended with status 0, otherwise `failure` says how it ended.
bool runLogged(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& log, std::chrono::seconds limit, std::string& failure);

// Asks `child` to end and waits up to a few seconds before killing it.
void endChild(platform::Process& child);

// Looks at `done` ten times a second until it is true (true) or `limit` has
// passed (false).
bool waitUntil(std::chrono::seconds limit, const std::function<bool()>& done);

// A text file's content; empty when it cannot be read.
std::string textOf(const std::string& path);
