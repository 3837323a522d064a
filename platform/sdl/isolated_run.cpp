// The child's memory is watched as its resident set, read from /proc every
// few milliseconds: an address-space limit would also count what the
// sanitizers reserve, and untouched reservations cost the machine nothing.
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr long pollNanoseconds = 5'000'000;
constexpr int64_t bytesPerMegabyte = int64_t(1) << 20;

// 0 when the process is gone.
int64_t residentBytes(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", int(pid));
    std::FILE* file = std::fopen(path, "r");
    if (!file) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(file, "%lld %lld", &size, &resident);
    std::fclose(file);
    return read == 2 ? int64_t(resident) * sysconf(_SC_PAGESIZE) : 0;
}

double secondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) * 1e-9;
}

// The sanitizers catch these signals to print a report and exit with an
// ordinary status; the parent tells a crash by its signal.
void restoreDefaultCrashHandling() {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, SIG_DFL);
}

IsolatedResult endChild(pid_t child, std::string failure) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return {0, std::move(failure)};
}

}  // namespace

IsolatedResult runIsolated(const IsolationLimits& limits, const std::function<int()>& work) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return {0, std::string("no child process: ") + std::strerror(errno)};
    if (child == 0) {
        restoreDefaultCrashHandling();
        const int status = work();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(status);
    }

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            if (WIFSIGNALED(status)) return {0, "signal " + std::to_string(WTERMSIG(status))};
            return {WEXITSTATUS(status), ""};
        }
        if (residentBytes(child) > limits.memoryMegabytes * bytesPerMegabyte)
            return endChild(child, "over " + std::to_string(limits.memoryMegabytes) + " MB");
        if (secondsSince(start) > limits.seconds)
            return endChild(child, "over " + std::to_string(limits.seconds) + " s");
        const timespec pause{0, pollNanoseconds};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace platform
