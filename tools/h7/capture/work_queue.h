// A work queue on this machine: commands run as child processes, at most
// `workers` at a time, the next one started as soon as one ends, so chunks of
// unequal work keep every worker busy to the end. Across machines the farm
// recipes (tools/farm/) hand the same commands to Slurm or GNU parallel.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct QueuedCommand {
    std::vector<std::string> arguments;  // the program first
    std::string logFile;                 // its standard output and error
};

struct WorkQueue {
    int workers = 1;
    // "NAME=value" set for every command.
    std::vector<std::string> environment;
    // Told when command `index` has ended, and whether it succeeded.
    std::function<void(size_t index, bool succeeded)> ended;
};

enum class QueueEnd { done, failed, stopped };

// Runs the commands in their order. After a failure no further command is
// started; after an end signal the running ones are asked to stop
// too. Returns once every started command has ended.
QueueEnd runWorkQueue(const WorkQueue& queue, const std::vector<QueuedCommand>& commands);
