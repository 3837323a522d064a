#include "app/command_line.h"

#include <cstring>

const char* const usageLine = "usage: helix7 [--window | --fullscreen] [DIR]\n";

const char* const helpText =
    "usage: helix7 [--window | --fullscreen] [DIR]\n"
    "\n"
    "Plays the presentation in DIR (default: the current directory), the folder\n"
    "that holds data/. Without options a start-up box comes first (Enter starts,\n"
    "Escape ends), then the presentation runs fullscreen at 640 x 480, asking\n"
    "whether to use a window when the display has no such mode.\n"
    "\n"
    "options:\n"
    "  --window       run in a window, without the start-up box\n"
    "  --fullscreen   run fullscreen at 640 x 480 without the start-up box; fail\n"
    "                 when the display has no such mode\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "keys: Escape ends, P pauses, F (held) skips forward, Space shows the console,\n"
    "B switches the blur preview, S writes a screenshot (imageNNN.ppm in DIR).\n"
    "SIGINT (Ctrl+C), SIGTERM and SIGHUP end the run as the close box does.\n"
    "\n"
    "exit status: 0 the run ended or was cancelled, 1 the presentation could not\n"
    "be played, 2 bad arguments or DIR.\n";

namespace {

CommandLine badUsage(std::string error) {
    CommandLine commandLine;
    commandLine.request = Request::badUsage;
    commandLine.error = std::move(error);
    return commandLine;
}

// Sets the display choice once; a second, different one is an error.
bool choose(CommandLine& commandLine, DisplayChoice choice) {
    if (commandLine.display != DisplayChoice::ask && commandLine.display != choice) return false;
    commandLine.display = choice;
    return true;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const argv[]) {
    CommandLine commandLine;
    bool optionsEnded = false;
    bool directoryGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const bool isOption = !optionsEnded && argument[0] == '-' && argument[1] != '\0';
        if (!isOption) {
            if (directoryGiven) return badUsage(std::string("more than one folder given: '") + argument + "'");
            commandLine.directory = argument;
            directoryGiven = true;
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            commandLine.request = Request::help;
            return commandLine;
        } else if (std::strcmp(argument, "--version") == 0) {
            commandLine.request = Request::version;
            return commandLine;
        } else if (std::strcmp(argument, "--window") == 0) {
            if (!choose(commandLine, DisplayChoice::window)) return badUsage("--window and --fullscreen exclude each other");
        } else if (std::strcmp(argument, "--fullscreen") == 0) {
            if (!choose(commandLine, DisplayChoice::fullscreen))
                return badUsage("--window and --fullscreen exclude each other");
        } else {
            return badUsage(std::string("unknown option '") + argument + "'");
        }
    }
    if (directoryGiven && commandLine.directory.empty()) return badUsage("the folder name is empty");
    return commandLine;
}
