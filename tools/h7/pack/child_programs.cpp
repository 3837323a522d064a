/*
 * Finds installed programs and runs them as children with their output in a log file. Waiting is
 * done by polling: waitUntil repeats a test until it holds or time runs out, and both runLogged
 * and endChild build on it.
 */
#include "tools/h7/pack/child_programs.h"

#include "platform/file_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

// Names are tried in order of preference: the first name found in any PATH folder beats a later
// name in an earlier folder. Empty PATH parts are skipped, and a file counts only if others may
// execute it. The result is empty when nothing is found.
std::string installedProgram(const std::vector<std::string>& names) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    for (const std::string& name : names) {
        size_t start = 0;
        while (start <= folders.size()) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
            std::error_code error;
            if (end > start && fs::is_regular_file(candidate, error) &&
                (fs::status(candidate, error).permissions() & fs::perms::others_exec) != fs::perms::none)
                return candidate.string();
            start = end + 1;
        }
    }
    return {};
}

bool startLogged(platform::Process& child, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& log, std::string& failure) {
    platform::ProcessStart request;
    request.arguments = arguments;
    request.environment = environment;
    request.outputFile = log;
    // Programs that share a log add to it, so earlier output stays readable.
    request.appendOutput = true;
    if (child.start(request, failure)) return true;
    failure = "cannot start " + arguments[0] + ": " + failure;
    return false;
}

bool runLogged(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& log, std::chrono::seconds limit, std::string& failure) {
    platform::Process child;
    if (!startLogged(child, arguments, environment, log, failure)) return false;
    if (!waitUntil(limit, [&] { return child.poll().has_value(); })) {
        failure = arguments[0] + " did not end within " + std::to_string(limit.count()) + " s";
        return false;
    }
    const platform::ProcessEnd end = child.wait();
    if (end.succeeded()) return true;
    failure = arguments[0] + " ended with " + end.text();
    return false;
}

// Asks the child to stop, gives it up to 5 s, then kills it; the final wait collects its end in
// both cases.
void endChild(platform::Process& child) {
    if (!child.running()) return;
    child.stop();
    if (!waitUntil(std::chrono::seconds(5), [&] { return child.poll().has_value(); })) child.kill();
    child.wait();
}

// The test runs before the clock is looked at, so it is tried at least once even with a limit of
// 0. With 100 ms between tries, the return can come slightly after the limit. The steady clock
// keeps changes to the system time from altering the wait.
bool waitUntil(std::chrono::seconds limit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string textOf(const std::string& path) { return std::string(readWholeFile(path.c_str()).text()); }
