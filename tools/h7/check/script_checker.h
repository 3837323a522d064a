// The checks of "h7 check" for the tools that show their findings elsewhere
// (the preview's console, the timeline picture).
#pragma once
#include <cstddef>
#include <cstdint>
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
// backslashes) and as the player opens it, and the script's line that
// leads to it (0 for the player's fixed files and the script itself).
struct ReachedFile {
    std::string named;
    std::string path;
    bool found = false;
    int line = 0;
};

// What a script that passes holds, for the closing line of h7 check.
struct ScriptSummary {
    int worlds = 0;
    int images = 0;
    int events = 0;  // event lines read (one-shot ones included)
    int showEndMs = 0;

    // "4 worlds, 5 images, 120 events; the show ends at 186 s"
    std::string text() const;
};

// Reads the scene script as the player does and appends every problem and
// warning in file order. False when the script cannot be read at all (said on
// standard error). With `withPlayerFiles` the player's fixed files are
// looked for too. `reachedFiles`, when given, gets every file the check looks
// for (the script, its worlds and pictures, the worlds' maps) as the player
// would open it, found or not; `summary`, when given, what the script holds.
// The player's fixed files are checked for what the player needs of them: the
// soundtrack must decode, the font sheet and the light picture must be
// readable JPEG pictures. Beyond `findingLimit` findings the rest are only
// counted: a last finding says how many more there were, so that a script
// of a million wrong lines costs the memory of the limit.
bool checkScript(const char* fileName, bool withPlayerFiles, std::vector<Finding>& findings,
                 std::vector<ReachedFile>* reachedFiles = nullptr, ScriptSummary* summary = nullptr,
                 size_t findingLimit = SIZE_MAX);
