/*
 * Reads the arguments once from left to right into a CommandLine and acts on none of them. The
 * first mistake ends the pass with a fresh badUsage result, and a help or version request ends it
 * too, so later arguments go unread. How --size fits with the display choice is settled after the
 * loop, when the order of the options no longer matters. The values of --size and --renderer go to
 * their own parsers, which supply the reason when they refuse one.
 */
#include "app/command_line.h"

#include "app/renderer_option.h"

#include <cstring>

const char* const usageLine = "usage: helix7 [--window | --fullscreen | --desktop] [--size WxH] [--renderer gl|es2] [DIR]\n";

// The first line repeats usageLine and the size range repeats the limits in app/render_size.h, so
// a change to either has to be made here as well.
const char* const helpText =
    "usage: helix7 [--window | --fullscreen | --desktop] [--size WxH] [--renderer gl|es2] [DIR]\n"
    "\n"
    "Plays the presentation in DIR (default: the current directory), the folder\n"
    "that holds data/. Without options a start-up box comes first (Enter starts,\n"
    "Escape ends), then the presentation runs fullscreen at 640 x 480, asking\n"
    "whether to use a window when the display has no such mode.\n"
    "\n"
    "options:\n"
    "  --window       run in a window, without the start-up box\n"
    "  --fullscreen   run fullscreen at 640 x 480 (or --size) without the start-up\n"
    "                 box; fail when the display has no such mode\n"
    "  --desktop      fill the display at its own resolution, without switching its\n"
    "                 mode and without the start-up box\n"
    "  --size WxH     render at W x H pixels, from 320x240 to 7680x4320, in a window\n"
    "                 (or with --fullscreen in that display mode); the picture keeps\n"
    "                 its 4:3 shape, centred between black bars\n"
    "  --renderer R   gl: draw with the system's OpenGL (the default); es2: with\n"
    "                 the engine's own OpenGL 1.1 on an OpenGL ES 2.0 context\n"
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

// Starts from a new CommandLine, so whatever was read before the mistake is dropped and only
// request and error carry meaning.
CommandLine badUsage(std::string error) {
    CommandLine commandLine;
    commandLine.request = Request::badUsage;
    commandLine.error = std::move(error);
    return commandLine;
}

constexpr const char* displayConflict = "--window, --fullscreen and --desktop exclude each other";

// Sets the display choice once; a second, different one is an error.
bool choose(CommandLine& commandLine, DisplayChoice choice) {
    // ask doubles as "nothing chosen yet": --window twice is accepted, while --window --desktop
    // returns false and keeps window.
    if (commandLine.display != DisplayChoice::ask && commandLine.display != choice) return false;
    commandLine.display = choice;
    return true;
}

// Returns ask for anything that is not a display option, which lets the parser go on to compare
// its other names.
DisplayChoice displayChoiceOf(const char* option) {
    if (std::strcmp(option, "--window") == 0) return DisplayChoice::window;
    if (std::strcmp(option, "--fullscreen") == 0) return DisplayChoice::fullscreen;
    if (std::strcmp(option, "--desktop") == 0) return DisplayChoice::desktop;
    return DisplayChoice::ask;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const argv[]) {
    CommandLine commandLine;
    bool optionsEnded = false;
    bool directoryGiven = false;
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" has no second character and so counts as a folder, as does everything after
        // "--": a folder called --show is given as "-- --show". An empty argument is no option
        // either, since its first character is the terminator.
        const bool isOption = !optionsEnded && argument[0] == '-' && argument[1] != '\0';
        if (!isOption) {
            if (directoryGiven) return badUsage(std::string("more than one folder given: '") + argument + "'");
            commandLine.directory = argument;
            directoryGiven = true;
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            // Returns at once, so "--help --bogus" shows the help while "--bogus --help" is bad
            // usage.
            commandLine.request = Request::help;
            return commandLine;
        } else if (std::strcmp(argument, "--version") == 0) {
            commandLine.request = Request::version;
            return commandLine;
        } else if (DisplayChoice choice = displayChoiceOf(argument); choice != DisplayChoice::ask) {
            if (!choose(commandLine, choice)) return badUsage(displayConflict);
        } else if (std::strcmp(argument, "--size") == 0) {
            // Checked before ++i, which keeps the read below argc. The next argument is taken as
            // the value whatever it looks like: in "--size --window" the text --window is parsed
            // as a size and refused.
            if (i + 1 == argc) return badUsage("--size needs a value, WIDTHxHEIGHT");
            // The size is written only when the whole text is valid, and a later --size replaces
            // an earlier one.
            if (!parseRenderSize(argv[++i], commandLine.size, commandLine.error)) return badUsage(commandLine.error);
            sizeGiven = true;
        } else if (std::strcmp(argument, "--renderer") == 0) {
            if (i + 1 == argc) return badUsage("--renderer needs a value, gl or es2");
            if (!parseRenderer(argv[++i], commandLine.openGlEs2, commandLine.error)) return badUsage(commandLine.error);
        } else {
            return badUsage(std::string("unknown option '") + argument + "'");
        }
    }
    // An empty directory means the current one to the code that enters it, so a folder given as ""
    // has to be told apart here, by directoryGiven.
    if (directoryGiven && commandLine.directory.empty()) return badUsage("the folder name is empty");
    if (sizeGiven && commandLine.display == DisplayChoice::desktop)
        return badUsage("--size and --desktop exclude each other: the desktop has its own size");
    // A size chosen for the picture is shown as asked: in a window, without the box.
    if (sizeGiven && commandLine.display == DisplayChoice::ask) commandLine.display = DisplayChoice::window;
    return commandLine;
}
