// Where a command that reads a scene script works: the presentation's folder
// (the one that holds data/, where the script's file names start) and the
// script within it. Paths on the command line are taken relative to the
// directory h7 was started in.
#pragma once
#include <string>

struct ScriptLocation {
    std::string folder;   // to enter before reading
    std::string script;   // relative to the folder where it can be
    bool playersOwn = false;  // the player's own data/errortest.qms
};

// From -C DIR (null when not given) and the SCRIPT argument (null when not
// given): without SCRIPT the player's own script in DIR (default: the current
// directory); with it that file, in DIR or, without -C, in the folder that
// holds the script's data/ folder (else the current directory).
ScriptLocation locateScript(const char* directory, const char* script);

// `path` (relative to the current directory) as it is named from `folder`:
// "data/worlds/a.h7w" for a file inside it, else as given.
std::string nameFrom(const std::string& folder, const std::string& path);
