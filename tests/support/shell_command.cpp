/*
 * Runs a command in the shell and reports how it ended. The Windows build starts the shell and
 * polls for a status file, the other hands the command to std::system; shellPath changes a path in
 * the Windows build only.
 */
#include "support/shell_command.h"

#ifdef _WIN32
#include "support/temp_dir.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <vector>

// Wine starts a Unix program without a Windows process to wait on, so the
// shell leaves its exit status in a file (renamed into place once written),
// which is waited for.
int runShellCommand(const std::string& command) {
    // A new number for each run, so that an earlier command's status is not taken for this one's.
    static std::atomic<int> runs{0};
    const std::string status = testDirectory() + "shell-" + std::to_string(++runs) + ".status";
    // The parentheses keep an exit inside the command from skipping the echo.
    const std::string line = "Z:\\bin\\sh -c \"(" + command + "); echo $? > '" + shellPath(status) + ".part' && mv '" +
                             shellPath(status) + ".part' '" + shellPath(status) + "'\"";
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    // Up to 12000 looks with 10 ms of sleep between them, two minutes in all.
    for (int waited = 0; waited < 120000; waited += 10) {
        std::ifstream in(status);
        int code = -1;
        if (in >> code) {
            // Closed first: Windows does not delete a file that this stream still holds open.
            in.close();
            DeleteFileA(status.c_str());
            return code;
        }
        Sleep(10);
    }
    return -1;
}

std::string shellPath(const std::string& path) {
    // Z:\tmp\a.wav becomes /tmp/a.wav; another drive's letter stays.
    std::string converted = path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':' ? path.substr(2) : path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}
#else
#include <cstdlib>

int runShellCommand(const std::string& command) { return std::system(command.c_str()); }

std::string shellPath(const std::string& path) { return path; }
#endif
