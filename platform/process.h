// Child processes for the tools: a program started with its arguments, fed
// through a pipe to its standard input, asked to stop or killed, and waited
// for; and a piece of this program run apart in a child process under limits.
// The player itself never starts a process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ProcessStart {
    // The program first: a path, or a name looked for on the system's PATH.
    std::vector<std::string> arguments;
    // Receives the child's standard output and error, replaced unless
    // appendOutput; empty: its output goes to this process's standard error
    // (so that it never mixes with this process's own standard output), its
    // error where this process's goes.
    std::string outputFile;
    bool appendOutput = false;
    // "NAME=value" set for the child beside this process's environment.
    std::vector<std::string> environment;
    // A pipe to the child's standard input, written with writeInput;
    // otherwise it reads an empty input.
    bool inputPipe = false;
    // Out of this process's group: Ctrl+C at the terminal reaches this
    // process alone, which then ends the child in its own time.
    bool ownGroup = false;
};

// How a child ended.
struct ProcessEnd {
    int status = 0;  // its exit status when it exited
    int signal = 0;  // the signal that ended it; 0 when it exited
    bool succeeded() const { return signal == 0 && status == 0; }
    // "exit status 1", "killed by signal 9 (Killed)".
    std::string text() const;
};

class Process {
public:
    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // A child still running is killed and waited for: none is left behind.
    ~Process();

    // False with the system's words in `failure` when it could not start
    // (a program that is not there fails here, not later).
    bool start(const ProcessStart& request, std::string& failure);
    bool running() const;

    // Writes all `size` bytes to the child's standard input; false with the
    // system's words in `failure` when the child no longer reads it.
    bool writeInput(const void* data, size_t size, std::string& failure);
    // The child then sees the end of its input.
    void closeInput();

    // Its end, when it has ended; does not wait.
    std::optional<ProcessEnd> poll();
    ProcessEnd wait();
    // Asks the child to end (SIGTERM; on Windows it is ended at once).
    void stop();
    // Ends it at once.
    void kill();

private:
    void release();
    std::intptr_t handle = -1;  // the process id, or a Windows process handle
    std::intptr_t input = -1;   // the pipe's writing end
    std::optional<ProcessEnd> ended;
};

// The path of the program running, to start it again as a child.
std::string thisProgramPath();

// True when standard error is a terminal (a line may then start over in place).
bool standardErrorIsTerminal();

// A new empty file, or folder, of a unique name that begins with `prefix` (a
// path: the system's temporary folder joined with a stem, or a name beside an
// output); its path, or empty with the system's words in `failure`.
std::string createUniqueFile(const std::string& prefix, std::string& failure);
std::string createUniqueFolder(const std::string& prefix, std::string& failure);

struct IsolationLimits {
    int64_t memoryMegabytes = 2048;  // resident memory of the child
    int seconds = 120;               // wall-clock time of the child
    // The stack `work` runs on: a model's node tree is walked by recursion
    // in the import library, one call per level.
    int64_t stackMegabytes = 1024;
};

// What the child may reach besides its own memory: it reads the files below
// `readableFolders`, the files `readableFiles` and what the system's library
// folders hold (the code it runs loads from there), and nothing else; it
// writes no file, opens no socket, starts no program and traces no process.
// `purpose` names the child in what is said of it ("the import").
struct Confinement {
    std::string purpose;
    std::vector<std::string> readableFolders;
    std::vector<std::string> readableFiles;
};

// One protection of the confined child on this system.
struct Protection {
    std::string name;    // "Landlock file system rules"
    bool active = false;
    std::string detail;  // what it holds the child to, or why it is missing
};

// The protections runIsolated gives its child here, each active or not.
std::vector<Protection> isolationProtections();

struct IsolatedResult {
    int status = 0;       // what `work` returned when the child ended by itself
    std::string failure;  // otherwise why it did not: "signal 11", "over 2048 MB", "over 120 s"
    std::string handedBack;  // what `work` put in its output, once it returned
};

// Runs `work` in a child process copied from this one, under `limits` and
// confined as `confinement` says (where a protection cannot be installed the
// child says so once on standard error and goes on with the rest), and waits
// for it: a crash, an abort or a runaway there ends the child, not this
// process. What the child prints reaches this process's standard error; the
// bytes `work` puts in its argument are handed back in `handedBack` (at most
// the memory limit). Standard output and error are flushed first so that
// nothing is printed twice. Where the system cannot copy a process,
// `failure` says so and `work` does not run.
IsolatedResult runIsolated(const IsolationLimits& limits, const Confinement& confinement,
                           const std::function<int(std::string& output)>& work);

// For the tests of the confinement: tries a TCP connection to 127.0.0.1:port
// and says what happened ("connected", or the system's words).
std::string tryLocalConnection(int port);

}  // namespace platform
