// The checks of "h7 check" for the tools that show their findings elsewhere
// (the preview's console, the timeline picture).
#pragma once
#include <string>
#include <vector>

struct Finding {
    std::string file;  // the script as it exists
    int line = 0;      // from 1; 0 for the script as a whole
    bool warning = false;
    std::string message;

    // "FILE:LINE: message", "FILE:LINE: warning: message", or "FILE: message".
    std::string text() const;
};

// A file the check looked for: as the content names it (slashes for its
// backslashes) and as the player opens it.
struct ReachedFile {
    std::string named;
    std::string path;
    bool found = false;
};

// Reads the scene script as the player does and appends every problem and
// warning in file order. False when the script cannot be read at all (said on
// standard error). With `withPlayerFiles` the player's fixed files are
// looked for too. `reachedFiles`, when given, gets every file the check looks
// for (the script, its worlds and pictures, the worlds' maps) as the player
// would open it, found or not.
bool checkScript(const char* fileName, bool withPlayerFiles, std::vector<Finding>& findings,
                 std::vector<ReachedFile>* reachedFiles = nullptr);
