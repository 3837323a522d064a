// POSIX: posix_spawnp starts a child and reports a program it cannot run to
// the caller; fork copies this process for runIsolated.
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// A nonzero signal marks a killed child: exit status 3 gives {3, 0}, SIGKILL gives {0, 9}.
ProcessEnd endFromStatus(int status) {
    if (WIFSIGNALED(status)) return {0, WTERMSIG(status)};
    return {WEXITSTATUS(status), 0};
}

// Waits for `child` through interruptions by signals.
int waitStatus(pid_t child, int options, pid_t& waited) {
    // Means something only when `waited` comes back as the child's pid; with WNOHANG a child still
    // running gives 0, and a failure gives -1.
    int status = 0;
    do waited = waitpid(child, &status, options);
    while (waited < 0 && errno == EINTR);
    return status;
}

// The list borrows the words' own buffers and ends with the null that exec requires, so `words`
// must outlive it unchanged.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> list;
    for (std::string& word : words) list.push_back(word.data());
    list.push_back(nullptr);
    return list;
}

// This process's environment with `added` set over it.
std::vector<std::string> environmentWith(const std::vector<std::string>& added) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        // Keeps the '=' in the name, so that an added "PATHS=x" does not replace "PATH=/bin".
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& addition : added) replaced = replaced || addition.compare(0, name.size(), name) == 0;
        if (!replaced) variables.push_back(text);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
}

}  // namespace

std::string ProcessEnd::text() const {
    if (signal == 0) return "exit status " + std::to_string(status);
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

bool Process::start(const ProcessStart& request, std::string& failure) {
    release();
    int pipeEnds[2] = {-1, -1};
    // Without O_CLOEXEC the child would also inherit the writing end of its own input and never
    // see it end. The copy that dup2 puts on standard input stays open.
    if (request.inputPipe && pipe2(pipeEnds, O_CLOEXEC) != 0) {
        failure = std::strerror(errno);
        return false;
    }
    // A writer whose reader died gets an error from write, not a signal.
    if (request.inputPipe) std::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (request.inputPipe)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!request.outputFile.empty()) {
        const int mode = O_WRONLY | O_CREAT | (request.appendOutput ? O_APPEND : O_TRUNC);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, request.outputFile.c_str(), mode, 0644);
    }
    // File actions run in order, so this must follow the opening of the output file: standard
    // error then joins the file. Without a file, standard output goes to this process's standard
    // error instead.
    posix_spawn_file_actions_adddup2(&actions, request.outputFile.empty() ? STDERR_FILENO : STDOUT_FILENO,
                                     request.outputFile.empty() ? STDOUT_FILENO : STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (request.ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child the leader of a new group, so Ctrl-C at the terminal does not
        // reach it along with this process.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    std::vector<std::string> arguments = request.arguments;
    std::vector<std::string> environment = environmentWith(request.environment);
    // Text still buffered here would otherwise appear after the child's output where both write to
    // the same place.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = -1;
    // The error comes back as the return value, not in errno.
    const int error = posix_spawnp(&child, arguments[0].c_str(), &actions, &attributes, pointers(arguments).data(),
                                   pointers(environment).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Only the child may hold the reading end; with a copy open here, writing to a dead child
    // would fill the pipe and block instead of failing.
    if (request.inputPipe) close(pipeEnds[0]);
    if (error != 0) {
        if (request.inputPipe) close(pipeEnds[1]);
        failure = std::strerror(error);
        return false;
    }
    handle = child;
    input = request.inputPipe ? pipeEnds[1] : -1;
    return true;
}

// Goes on after partial writes until all of `size` is taken; on failure some bytes may already
// have reached the child.
bool Process::writeInput(const void* data, size_t size, std::string& failure) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = input < 0 ? -1 : ::write(int(input), bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failure = input < 0 ? "its input is closed" : std::strerror(errno);
            return false;
        }
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

void Process::closeInput() {
    if (input >= 0) close(int(input));
    input = -1;
}

// A child can be reaped only once, so its end is stored and later calls return it. Empty means
// still running, never started, or that waitpid failed.
std::optional<ProcessEnd> Process::poll() {
    if (ended || handle < 0) return ended;
    pid_t waited = 0;
    const int status = waitStatus(pid_t(handle), WNOHANG, waited);
    if (waited == pid_t(handle)) ended = endFromStatus(status);
    return ended;
}

ProcessEnd Process::wait() {
    // A child that reads its input to the end would otherwise never finish, and this wait with it.
    closeInput();
    if (ended || handle < 0) return ended.value_or(ProcessEnd{});
    pid_t waited = 0;
    const int status = waitStatus(pid_t(handle), 0, waited);
    // An end that cannot be learned counts as a kill, so it never passes for exit status 0.
    ended = waited == pid_t(handle) ? endFromStatus(status) : ProcessEnd{0, SIGKILL};
    return *ended;
}

void Process::stop() {
    // The pid of a reaped child may already belong to another process, hence the question first.
    if (running()) ::kill(pid_t(handle), SIGTERM);
}

void Process::kill() {
    // The :: is needed because this method hides the system's kill.
    if (running()) ::kill(pid_t(handle), SIGKILL);
}

std::string thisProgramPath() {
    char path[4096];
    // readlink adds no terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::string createUniqueFile(const std::string& prefix, std::string& failure) {
    std::string path = prefix + "XXXXXX";
    // mkstemp replaces the X's in place and creates the file in the same step, so no other process
    // can take the name in between. The empty file is left for the caller to remove.
    const int file = mkstemp(path.data());
    if (file < 0) {
        failure = std::strerror(errno);
        return {};
    }
    close(file);
    return path;
}

std::string createUniqueFolder(const std::string& prefix, std::string& failure) {
    std::string path = prefix + "XXXXXX";
    if (mkdtemp(path.data())) return path;
    failure = std::strerror(errno);
    return {};
}

}  // namespace platform
