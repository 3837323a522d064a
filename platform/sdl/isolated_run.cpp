// The child's memory is watched as its resident set, read from /proc every
// few milliseconds: the address-space limit (confinement.cpp) is only the
// backstop, since untouched reservations cost the machine nothing. The
// child writes nothing itself: what it prints and what it hands back come
// to this process through two pipes, which it reads while it watches.
#include "platform/process.h"
#include "platform/sdl/confinement.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int pollMilliseconds = 5;
constexpr int64_t bytesPerMegabyte = int64_t(1) << 20;
// Where the child's pipes are moved to before they take their places.
constexpr int childDescriptorBase = 10;
constexpr int handBackDescriptor = 3;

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

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t part = write(fd, bytes.data() + written, bytes.size() - written);
        if (part < 0 && errno == EINTR) continue;
        if (part <= 0) return false;
        written += size_t(part);
    }
    return true;
}

struct StackRun {
    const std::function<int(std::string&)>* work;
    std::string* output;
    int status;
};

void* runOnThread(void* run) {
    auto* r = static_cast<StackRun*>(run);
    r->status = (*r->work)(*r->output);
    return nullptr;
}

// `work` on a thread with a stack of its own size; on this one where no
// such thread can start.
int runOnStack(int64_t megabytes, const std::function<int(std::string&)>& work, std::string& output) {
    StackRun run{&work, &output, 0};
    pthread_attr_t attributes;
    pthread_t thread;
    const bool started = pthread_attr_init(&attributes) == 0 &&
                         pthread_attr_setstacksize(&attributes, size_t(megabytes) * size_t(bytesPerMegabyte)) == 0 &&
                         pthread_create(&thread, &attributes, runOnThread, &run) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) return work(output);
    pthread_join(thread, nullptr);
    return run.status;
}

// In the child: standard input reads nothing, standard output and error go
// to `messages`, descriptor 3 to `handBack`, and nothing else stays open.
void takeChildDescriptors(int messages, int handBack) {
    messages = fcntl(messages, F_DUPFD, childDescriptorBase);
    handBack = fcntl(handBack, F_DUPFD, childDescriptorBase);
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(messages, STDOUT_FILENO);
    dup2(messages, STDERR_FILENO);
    dup2(handBack, handBackDescriptor);
    closefrom(handBackDescriptor + 1);
}

[[noreturn]] void runChild(const IsolationLimits& limits, const Confinement& confinement,
                           const std::function<int(std::string&)>& work, int messages, int handBack) {
    restoreDefaultCrashHandling();
    takeChildDescriptors(messages, handBack);
    confineThisProcess(limits, confinement);
    std::string output;
    const int status = runOnStack(limits.stackMegabytes, work, output);
    std::fflush(stdout);
    std::fflush(stderr);
    if (status == 0 && !writeAll(handBackDescriptor, output)) _exit(1);
    _exit(status);
}

// Moves what `fd` holds now into `into` (or to standard error when null);
// false once it is closed.
bool drain(int fd, std::string* into) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            if (into) into->append(buffer, size_t(got));
            else writeAll(STDERR_FILENO, std::string(buffer, size_t(got)));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

class ChildWatch {
public:
    ChildWatch(pid_t child, int messages, int handBack) : child(child), messages(messages), handBack(handBack) {
        for (int fd : {messages, handBack}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    ~ChildWatch() {
        close(messages);
        close(handBack);
    }

    IsolatedResult watch(const IsolationLimits& limits) {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        const int64_t limitBytes = limits.memoryMegabytes * bytesPerMegabyte;
        for (;;) {
            pollfd ready[] = {{messages, POLLIN, 0}, {handBack, POLLIN, 0}};
            poll(ready, 2, pollMilliseconds);
            drain(messages, nullptr);
            drain(handBack, &result.handedBack);
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                // Whatever it wrote before it ended is in the pipes now.
                drain(messages, nullptr);
                drain(handBack, &result.handedBack);
                if (WIFSIGNALED(status)) return failed("signal " + std::to_string(WTERMSIG(status)), false);
                result.status = WEXITSTATUS(status);
                if (result.status != 0) result.handedBack.clear();
                return result;
            }
            if (residentBytes(child) > limitBytes || int64_t(result.handedBack.size()) > limitBytes)
                return failed("over " + std::to_string(limits.memoryMegabytes) + " MB", true);
            if (secondsSince(start) > limits.seconds)
                return failed("over " + std::to_string(limits.seconds) + " s", true);
        }
    }

private:
    IsolatedResult failed(std::string why, bool running) {
        if (running) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        return {0, std::move(why), ""};
    }

    pid_t child;
    int messages;
    int handBack;
    IsolatedResult result;
};

}  // namespace

IsolatedResult runIsolated(const IsolationLimits& limits, const Confinement& confinement,
                           const std::function<int(std::string& output)>& work) {
    std::fflush(stdout);
    std::fflush(stderr);
    int messages[2], handBack[2];
    if (pipe2(messages, O_CLOEXEC) != 0) return {0, std::string("no pipe: ") + std::strerror(errno), ""};
    if (pipe2(handBack, O_CLOEXEC) != 0) {
        close(messages[0]);
        close(messages[1]);
        return {0, std::string("no pipe: ") + std::strerror(errno), ""};
    }
    const pid_t child = fork();
    if (child == 0) runChild(limits, confinement, work, messages[1], handBack[1]);
    const std::string failure = std::strerror(errno);
    close(messages[1]);
    close(handBack[1]);
    ChildWatch watch(child, messages[0], handBack[0]);
    if (child < 0) return {0, "no child process: " + failure, ""};
    return watch.watch(limits);
}

std::string tryLocalConnection(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::strerror(errno);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const std::string said = connected ? "connected" : std::strerror(errno);
    close(fd);
    return said;
}

}  // namespace platform
