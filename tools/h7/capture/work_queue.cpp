#include "tools/h7/capture/work_queue.h"

#include "platform/end_signals.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

pid_t startCommand(const WorkQueue& queue, const QueuedCommand& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        const int log = open(command.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log < 0) {
            std::fprintf(stderr, "h7: cannot write %s: %s\n", command.logFile.c_str(), std::strerror(errno));
            _exit(127);
        }
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close(log);
        for (const std::string& variable : queue.environment) putenv(const_cast<char*>(variable.c_str()));
        execv(argv[0], argv.data());
        std::fprintf(stderr, "h7: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    if (child < 0) std::fprintf(stderr, "h7: cannot start %s: %s\n", argv[0], std::strerror(errno));
    return child;
}

}  // namespace

QueueEnd runWorkQueue(const WorkQueue& queue, const std::vector<QueuedCommand>& commands) {
    std::map<pid_t, size_t> running;
    size_t next = 0;
    bool failed = false;
    bool stopping = false;
    while (!running.empty() || (next < commands.size() && !failed && !stopping)) {
        if (!stopping && platform::endSignalReceived()) {
            stopping = true;
            for (const auto& [child, index] : running) kill(child, SIGTERM);
        }
        while (int(running.size()) < queue.workers && next < commands.size() && !failed && !stopping) {
            const pid_t child = startCommand(queue, commands[next]);
            if (child < 0) {
                failed = true;
                break;
            }
            running[child] = next++;
        }
        // Polled, so an end signal is seen at once whether or not it breaks the wait.
        int status = 0;
        const pid_t child = running.empty() ? 0 : waitpid(-1, &status, WNOHANG);
        if (child <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        const auto found = running.find(child);
        if (found == running.end()) continue;
        const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        failed = failed || !succeeded;
        if (queue.ended) queue.ended(found->second, succeeded);
        running.erase(found);
    }
    if (stopping) return QueueEnd::stopped;
    return failed ? QueueEnd::failed : QueueEnd::done;
}
