// The player's command line:
// helix7 [--window | --fullscreen | --desktop] [--size WxH] [--renderer gl|es2] [DIR].
// Parsing is kept apart from acting on it, so that it can be tested alone.
#pragma once
#include "app/render_size.h"

#include <string>

enum class Request { play, help, version, badUsage };

// How the presentation's display is chosen: by the start-up box and the
// question when the fullscreen mode is refused (as without arguments), or
// given on the command line, which skips the box. The desktop fills the
// display at its own resolution without switching its mode.
enum class DisplayChoice { ask, window, fullscreen, desktop };

struct CommandLine {
    Request request = Request::play;
    DisplayChoice display = DisplayChoice::ask;
    RenderSize size{640, 480};  // of the window or the display mode
    bool openGlEs2 = false;     // --renderer es2
    std::string directory;      // the presentation's folder; empty: the current directory
    std::string error;          // what is wrong with the arguments, for badUsage
};

// argv[0] is the program's name and is not looked at.
CommandLine parseCommandLine(int argc, const char* const argv[]);

extern const char* const usageLine;  // "usage: helix7 ..." and a line feed
extern const char* const helpText;   // for --help: the usage line, options, keys, signals, exit statuses
