/*
 * Runs commands as child processes from one polling loop. Each pass looks for an end signal, fills
 * free worker places in command order, collects the children that have ended and sleeps 20 ms when
 * none had. Once `failed` or `stopping` is set no new command starts, yet the loop goes on until
 * the running ones have ended.
 */
#include "tools/h7/capture/work_queue.h"

#include "platform/end_signals.h"
#include "platform/process.h"

#include <chrono>
#include <cstdio>
#include <list>
#include <thread>

namespace {

struct RunningCommand {
    size_t index = 0;
    platform::Process process;
};

bool startCommand(const WorkQueue& queue, const QueuedCommand& command, platform::Process& process) {
    platform::ProcessStart request;
    request.arguments = command.arguments;
    request.outputFile = command.logFile;
    request.environment = queue.environment;
    std::string failure;
    if (process.start(request, failure)) return true;
    std::fprintf(stderr, "h7: cannot start %s: %s\n", command.arguments[0].c_str(), failure.c_str());
    return false;
}

}  // namespace

QueueEnd runWorkQueue(const WorkQueue& queue, const std::vector<QueuedCommand>& commands) {
    // A list keeps each process object in place while others are added and erased.
    std::list<RunningCommand> running;
    size_t next = 0;
    bool failed = false;
    bool stopping = false;
    while (!running.empty() || (next < commands.size() && !failed && !stopping)) {
        if (!stopping && platform::endSignalReceived()) {
            stopping = true;
            for (RunningCommand& command : running) command.process.stop();
        }
        while (int(running.size()) < queue.workers && next < commands.size() && !failed && !stopping) {
            RunningCommand& command = running.emplace_back();
            command.index = next++;
            // A command that could not start leaves the list at once and is not reported through
            // `ended`.
            if (!startCommand(queue, commands[command.index], command.process)) {
                running.pop_back();
                failed = true;
            }
        }
        // Polled, so an end signal is seen at once whether or not it breaks the wait.
        bool anyEnded = false;
        for (auto command = running.begin(); command != running.end();) {
            const std::optional<platform::ProcessEnd> end = command->process.poll();
            if (!end) {
                ++command;
                continue;
            }
            anyEnded = true;
            failed = failed || !end->succeeded();
            if (queue.ended) queue.ended(command->index, end->succeeded());
            command = running.erase(command);
        }
        if (!anyEnded) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Tested first, since commands told to stop may also have ended as failures.
    if (stopping) return QueueEnd::stopped;
    return failed ? QueueEnd::failed : QueueEnd::done;
}
