// h7: the authoring tool of helix7. Dispatches to its subcommands.
#include "app/startup.h"
#include "platform/folder.h"
#include "platform/message_box.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// This list and the comparisons in main are kept in step by hand: a new command needs a line in
// both.
constexpr const char* usage =
    "usage: h7 COMMAND [ARGS...]\n"
    "\n"
    "Authoring tool for helix7 presentations.\n"
    "\n"
    "commands:\n"
    "  world dump FILE           print a world file as JSON, as the player prepares it\n"
    "  world import MODEL -o FILE\n"
    "                            convert a 3D model (OBJ, glTF, 3DS, PLY, ...) into a world file\n"
    "  check [-C DIR] [SCRIPT]   report every problem of a scene script (default data/errortest.qms)\n"
    "  capture [OPTIONS]         render the presentation offline to pictures or a video\n"
    "  join --video FILE CHUNK...\n"
    "                            join a capture's chunk videos, with the sound of the whole span\n"
    "  preview [[-C] DIR] [OPTIONS]\n"
    "                            play the presentation in a window, seek, reload on change\n"
    "  timeline [-C DIR] [SCRIPT] -o FILE\n"
    "                            draw the presentation's events over its soundtrack (SVG)\n"
    "  pack [-C DIR] -o NAME.zip the presentation and its players in one checked archive\n"
    "  new [-C] DIR [OPTIONS]    write a new presentation that plays at once\n"
    "\n"
    "A command works on the presentation in the current directory or in -C DIR,\n"
    "and takes times as milliseconds (90000), seconds (90s) or minutes (1:30).\n"
    "Run \"h7 COMMAND --help\" for the arguments of a command.\n";

constexpr const char* worldUsage =
    "usage: h7 world dump FILE\n"
    "       h7 world import MODEL -o FILE\n"
    "\n"
    "Run \"h7 world dump --help\" or \"h7 world import --help\" for details.\n";

// Takes the arguments after "world", so argv[0] is the subcommand and not a program name. For "h7
// world dump a.h7w" main has argc 4, this function gets 2, and runWorldDump gets 1 with the file
// as argv[0].
int runWorld(int argc, char** argv) {
    // This has to come before the comparisons: with no arguments left argv[0] is the null pointer
    // that ends argv, which strcmp must not be given.
    if (argc < 1) return usageError("world", "missing subcommand (dump or import)");
    if (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0) {
        std::fputs(worldUsage, stdout);
        return exitSuccess;
    }
    if (std::strcmp(argv[0], "dump") == 0) return runWorldDump(argc - 1, argv + 1);
    if (std::strcmp(argv[0], "import") == 0) return runWorldImport(argc - 1, argv + 1);
    // snprintf cuts a long name to fit and still ends the string, so the length of the argument
    // does not matter.
    char message[200];
    std::snprintf(message, sizeof message, "unknown subcommand 'world %s'", argv[0]);
    return usageError("world", message);
}

}  // namespace

// Moves the whole process, so each relative path used afterwards is taken from the new folder.
// Callers make the command line's paths absolute first, as runJoin does. On failure the reason is
// already printed and the caller only has to choose an exit status.
bool enterDirectory(const std::string& directory) {
    const platform::FolderEntry entry = platform::enterFolder(directory.c_str());
    if (entry.failure == platform::FolderFailure::none) return true;
    std::fprintf(stderr, "h7: cannot work in %s: %s\n", directory.c_str(), entry.reason.c_str());
    return false;
}

int main(int argc, char** argv) {
    // A tool never waits for a click: every message box goes to standard error.
    platform::sendMessageBoxesToStandardError(true);
    // Both set-up calls come before the arguments are looked at, so they hold for whichever
    // subcommand runs.
    installPlayerHost();
    // Usage printed for want of a command is an error and goes to standard error with a failing
    // status. Help that was asked for goes to standard output and succeeds, so it can be piped.
    if (argc < 2) {
        std::fputs(usage, stderr);
        return exitBadArguments;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0 || std::strcmp(command, "help") == 0) {
        std::fputs(usage, stdout);
        return exitSuccess;
    }
    // Each command receives only what follows its name, possibly nothing, with argc 0. Code that
    // calls one directly has to leave out the program name too, as importWorld does with
    // runWorldImport.
    if (std::strcmp(command, "world") == 0) return runWorld(argc - 2, argv + 2);
    if (std::strcmp(command, "check") == 0) return runCheck(argc - 2, argv + 2);
    if (std::strcmp(command, "capture") == 0) return runCapture(argc - 2, argv + 2);
    if (std::strcmp(command, "join") == 0) return runJoin(argc - 2, argv + 2);
    if (std::strcmp(command, "preview") == 0) return runPreview(argc - 2, argv + 2);
    if (std::strcmp(command, "timeline") == 0) return runTimeline(argc - 2, argv + 2);
    if (std::strcmp(command, "pack") == 0) return runPack(argc - 2, argv + 2);
    if (std::strcmp(command, "new") == 0) return runNew(argc - 2, argv + 2);
    // An overlong command name is cut here as in runWorld; the full usage is printed separately
    // and is not limited by this buffer.
    char message[200];
    std::snprintf(message, sizeof message, "unknown command '%s'", command);
    std::fprintf(stderr, "h7: %s\n\n%s", message, usage);
    return exitBadArguments;
}
