// A third-party import library reads untrusted files and may crash, abort,
// run away with memory or never return: it runs in a child process that the
// parent watches and ends when it passes its limits.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct SandboxLimits {
    int64_t memoryMegabytes = 2048;  // resident memory of the child
    int seconds = 120;               // wall-clock time of the child
};

struct SandboxResult {
    int status = 0;       // the child's exit status when it ended by itself
    std::string failure;  // otherwise why it did not: "signal 11", "over 2048 MB", "over 120 s"
};

// Runs `work` in a forked child under `limits` and waits for it; the child
// exits with what `work` returns. Standard output is flushed before the fork
// so that nothing is printed twice.
SandboxResult runSandboxed(const SandboxLimits& limits, const std::function<int()>& work);
