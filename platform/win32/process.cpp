// Windows: CreateProcess with a command line quoted as the C runtime reads
// it, a pipe to standard input and a file for the output as inherited
// handles. Windows cannot copy a running process, so runIsolated says so.
#include "platform/process.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <io.h>

namespace platform {
namespace {

// System texts end in a full stop and a line break, which are cut so that the text can stand
// inside a longer line: "Access is denied.\r\n" becomes "Access is denied". A code without a text
// gives its number, as "error 12345".
std::string systemMessage(DWORD code) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

// One argument as CommandLineToArgv and the C runtime split it again.
std::string quoted(const std::string& argument) {
    // An empty argument still needs its quotes, or it would vanish from the command line and shift
    // the ones after it.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string text = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them. Before a quote they are doubled and
        // one more escapes the quote, so one backslash and a quote become three backslashes and a
        // quote. Before another character they are written as they were.
        text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, '\\');
    return text + "\"";
}

// This process's environment with `added` after it, as a block of
// NUL-ended strings ending in an empty one.
std::string environmentBlock(const std::vector<std::string>& added) {
    std::string block;
    char* strings = GetEnvironmentStringsA();
    for (const char* variable = strings; variable && *variable; variable += strlen(variable) + 1) {
        const std::string text = variable;
        // The search starts at 1 because Windows keeps variables whose names begin with an equals
        // sign, such as "=C:". The name keeps its final equals sign, so an added PATH= does not
        // replace PATHEXT=.
        const std::string name = text.substr(0, text.find('=', 1) + 1);
        bool replaced = false;
        // Names are compared without regard to case, as Windows does: an added Path= replaces
        // PATH=.
        for (const std::string& addition : added)
            replaced = replaced || _strnicmp(addition.c_str(), name.c_str(), name.size()) == 0;
        if (!replaced) block += text + '\0';
    }
    if (strings) FreeEnvironmentStringsA(strings);
    for (const std::string& addition : added) block += addition + '\0';
    return block + '\0';
}

// The caller owns the copy and must close it. That lets start close its output handle in the same
// way for a file and for standard error, without closing this process's own.
HANDLE inheritable(HANDLE handle) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
    return copy;
}

}  // namespace

std::string ProcessEnd::text() const { return "exit status " + std::to_string(status); }

bool Process::start(const ProcessStart& request, std::string& failure) {
    release();
    // Both pipe ends are made inheritable, then the writing end loses that again. A child holding
    // a copy of the writing end would not see the end of its input after closeInput.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (request.inputPipe && !CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        failure = systemMessage(GetLastError());
        return false;
    }
    // Only the child's end is inherited.
    if (writeEnd) SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    // Without a pipe the child reads from NUL, which ends at once, and does not share this
    // process's input.
    HANDLE input = readEnd ? readEnd
                           : CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                         OPEN_EXISTING, 0, nullptr);
    HANDLE output = nullptr;
    if (!request.outputFile.empty()) {
        // Append access puts each write at the file's end and OPEN_ALWAYS keeps what is there;
        // otherwise CREATE_ALWAYS empties an existing file.
        output = CreateFileA(request.outputFile.c_str(), request.appendOutput ? FILE_APPEND_DATA : GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             request.appendOutput ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            failure = request.outputFile + ": " + systemMessage(GetLastError());
            if (readEnd) CloseHandle(readEnd);
            if (writeEnd) CloseHandle(writeEnd);
            return false;
        }
    } else {
        // With no file named, both of the child's outputs go to this process's standard error.
        output = inheritable(GetStdHandle(STD_ERROR_HANDLE));
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::string commandLine;
    for (const std::string& argument : request.arguments) {
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += quoted(argument);
    }
    std::string environment = environmentBlock(request.environment);
    PROCESS_INFORMATION child{};
    const DWORD flags = request.ownGroup ? CREATE_NEW_PROCESS_GROUP : 0;
    // With no program name given, Windows takes the program from the first argument on the command
    // line. Inheritance must be on for the child to receive the three standard handles.
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, environment.data(),
                                        nullptr, &startup, &child);
    // Kept now, since the closing calls below may change the last error.
    const DWORD error = GetLastError();
    // The child has its own copies. If this process kept the pipe's reading end, a write after the
    // child's end would not fail and could wait forever on a full pipe.
    if (input && input != INVALID_HANDLE_VALUE) CloseHandle(input);
    if (output && output != INVALID_HANDLE_VALUE) CloseHandle(output);
    if (!started) {
        if (writeEnd) CloseHandle(writeEnd);
        failure = systemMessage(error);
        return false;
    }
    CloseHandle(child.hThread);
    handle = reinterpret_cast<std::intptr_t>(child.hProcess);
    // -1 marks that there is no pipe; writeInput and closeInput both test for it.
    this->input = writeEnd ? reinterpret_cast<std::intptr_t>(writeEnd) : -1;
    return true;
}

// Blocks while the pipe is full and the child does not read. A size of zero succeeds even when the
// input is closed.
bool Process::writeInput(const void* data, size_t size, std::string& failure) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        // WriteFile counts in 32 bits, so large data goes in pieces of at most 1 GiB: 2.5 GiB is
        // offered as 1, 1 and 0.5. A shorter write is continued from where it stopped.
        const DWORD piece = size > 1u << 30 ? 1u << 30 : DWORD(size);
        if (input < 0 || !WriteFile(reinterpret_cast<HANDLE>(input), bytes, piece, &written, nullptr)) {
            failure = input < 0 ? "its input is closed" : systemMessage(GetLastError());
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

void Process::closeInput() {
    if (input >= 0) CloseHandle(reinterpret_cast<HANDLE>(input));
    input = -1;
}

// Does not wait: the result is empty while the child runs. Once the end is stored the process
// handle is closed but its number stays in the field, so ended must be tested before the handle is
// used.
std::optional<ProcessEnd> Process::poll() {
    if (ended || handle < 0) return ended;
    const HANDLE process = reinterpret_cast<HANDLE>(handle);
    DWORD code = 0;
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) return ended;
    // Its end is all that is kept of it.
    ended = ProcessEnd{GetExitCodeProcess(process, &code) ? int(code) : 1, 0};
    CloseHandle(process);
    return ended;
}

// The input is closed first, because a child that reads to the end of its input would otherwise
// never finish. A process that was never started gives a default ProcessEnd.
ProcessEnd Process::wait() {
    closeInput();
    if (ended || handle < 0) return ended.value_or(ProcessEnd{});
    WaitForSingleObject(reinterpret_cast<HANDLE>(handle), INFINITE);
    return poll().value_or(ProcessEnd{1, 0});
}

// Windows has no request to end another process that it must answer.
void Process::stop() { kill(); }

// TerminateProcess only begins the end, so poll or wait must still collect it. The status is then
// 1, unless the child ended by itself first.
void Process::kill() {
    if (running()) TerminateProcess(reinterpret_cast<HANDLE>(handle), 1);
}

// A failed call gives length 0 and so an empty path.
std::string thisProgramPath() {
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

namespace {

// `make` tried under names `prefix` + six characters until one is new.
template <typename Make>
std::string createUnique(const std::string& prefix, std::string& failure, Make make) {
    // Sets apart names made within the same tick of the clock, which may last several
    // milliseconds.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The mask keeps the number to six hexadecimal digits. Process 100 at tick 5000 with the
        // counter at 1 gives 791900 + 5000 + 1 = 796901, written 0C28E5.
        const unsigned number = (GetCurrentProcessId() * 7919u + GetTickCount() + ++counter) & 0xFFFFFFu;
        char suffix[8];
        snprintf(suffix, sizeof suffix, "%06X", number);
        const std::string path = prefix + suffix;
        if (make(path)) return path;
        // Only a name already taken is worth another try; a missing folder or a refused access
        // would fail the same way each time. make must therefore leave the last error as its
        // failing call set it.
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    failure = systemMessage(GetLastError());
    return {};
}

}  // namespace

std::string createUniqueFile(const std::string& prefix, std::string& failure) {
    return createUnique(prefix, failure, [](const std::string& path) {
        // CREATE_NEW fails when the name exists, so testing and claiming it are one step. The file
        // is left empty and closed for the caller to open by its path.
        const HANDLE file =
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    });
}

std::string createUniqueFolder(const std::string& prefix, std::string& failure) {
    return createUnique(prefix, failure,
                        [](const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; });
}

// The function passed in is not called, and the limits and confinement are ignored.
IsolatedResult runIsolated(const IsolationLimits&, const Confinement&, const std::function<int(std::string&)>&) {
    return {0, "a separate process for the import is not available on Windows", ""};
}

std::vector<Protection> isolationProtections() { return {}; }

// The argument is ignored and no connection is made.
std::string tryLocalConnection(int) { return "not tried on Windows"; }

}  // namespace platform
