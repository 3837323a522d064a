// h7: the authoring tool of helix7. Dispatches to its subcommands.
#include "platform/message_box.h"
#include "tools/h7/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* usage =
    "usage: h7 COMMAND [ARGS...]\n"
    "\n"
    "Authoring tool for helix7 presentations.\n"
    "\n"
    "commands:\n"
    "  world dump FILE           print a world file as JSON, as the player prepares it\n"
    "  world import MODEL -o FILE\n"
    "                            convert a 3D model (OBJ, glTF, 3DS, PLY, ...) into a world file\n"
    "  check [SCRIPT]            report every problem of a scene script (default data/errortest.qms)\n"
    "  capture [OPTIONS]         render the presentation offline to pictures or a video\n"
    "  preview [DIR] [OPTIONS]   play the presentation in a window, seek, reload on change\n"
    "  timeline [SCRIPT] -o FILE draw the presentation's events over its soundtrack (SVG)\n"
    "  new DIR [OPTIONS]         write a new presentation that plays at once\n"
    "\n"
    "Run \"h7 COMMAND --help\" for the arguments of a command.\n";

constexpr const char* worldUsage =
    "usage: h7 world dump FILE\n"
    "       h7 world import MODEL -o FILE\n"
    "\n"
    "Run \"h7 world dump --help\" or \"h7 world import --help\" for details.\n";

int runWorld(int argc, char** argv) {
    if (argc < 1) return usageError("world", "missing subcommand (dump or import)");
    if (printedHelp(1, argv, worldUsage)) return exitSuccess;
    if (std::strcmp(argv[0], "dump") == 0) return runWorldDump(argc - 1, argv + 1);
    if (std::strcmp(argv[0], "import") == 0) return runWorldImport(argc - 1, argv + 1);
    char message[200];
    std::snprintf(message, sizeof message, "unknown subcommand 'world %s'", argv[0]);
    return usageError("world", message);
}

}  // namespace

int usageError(const char* command, const char* message) {
    std::fprintf(stderr, "h7: %s\nRun \"h7 %s --help\" for usage.\n", message, command);
    return exitBadArguments;
}

bool parseNumber(const char* text, int64_t low, int64_t high, int64_t& value) {
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno || end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool printedHelp(int argc, char** argv, const char* usage) {
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
    return false;
}

bool enterDirectory(const std::string& directory) {
    if (chdir(directory.c_str()) == 0) return true;
    std::fprintf(stderr, "h7: cannot work in %s: %s\n", directory.c_str(), std::strerror(errno));
    return false;
}

int main(int argc, char** argv) {
    // A tool never waits for a click: every message box goes to standard error.
    platform::sendMessageBoxesToStandardError(true);
    if (argc < 2) {
        std::fputs(usage, stderr);
        return exitBadArguments;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0 || std::strcmp(command, "help") == 0) {
        std::fputs(usage, stdout);
        return exitSuccess;
    }
    if (std::strcmp(command, "world") == 0) return runWorld(argc - 2, argv + 2);
    if (std::strcmp(command, "check") == 0) return runCheck(argc - 2, argv + 2);
    if (std::strcmp(command, "capture") == 0) return runCapture(argc - 2, argv + 2);
    if (std::strcmp(command, "preview") == 0) return runPreview(argc - 2, argv + 2);
    if (std::strcmp(command, "timeline") == 0) return runTimeline(argc - 2, argv + 2);
    if (std::strcmp(command, "new") == 0) return runNew(argc - 2, argv + 2);
    char message[200];
    std::snprintf(message, sizeof message, "unknown command '%s'", command);
    std::fprintf(stderr, "h7: %s\n\n%s", message, usage);
    return exitBadArguments;
}
