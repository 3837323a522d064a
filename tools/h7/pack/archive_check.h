// The check "h7 pack" makes before it calls an archive done: the archive is
// read back, unpacked into a temporary folder, h7 check finds the same in the
// presentation unpacked there as in the one it was packed from, and both are
// captured at a few times and compared frame for frame; the packed page is
// held at one of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The frame rate of the check's captures.
constexpr int checkFramesPerSecond = 10;

// The times (ms) of the frames compared in a show `showLengthMs` long:
// worlds, maps and pictures in view; each a frame time of a capture at
// checkFramesPerSecond within the show, none twice.
std::vector<int> comparedFrameTimes(int32_t showLengthMs);

// The time (ms) the packed page is held at for its check: a frame time of the
// check's captures from the middle of the show's first blur window, a frame
// drawn from what was read back, or from the show's middle where it has none.
// `script` is the scene script's text.
int pageHoldTimeMs(const std::string& script, int32_t showLengthMs);

// Checks the archive at `archivePath` whose entries lie under `folder`/
// against the presentation in `sourceDirectory` (absolute), a show
// `showLengthMs` long; `h7` is the h7
// program that captures. With `startPlayers`, the packed helix7.exe and page
// are then started on the unpacked folder, where the programs they need are
// installed (player_runs.h). True when every entry reads back intact, h7
// check says the same of both, the frames match and each player started
// drew a frame; otherwise false with `error` naming the step that failed and
// saying why. `done` gets a line for each step passed and for each player
// left out, with why.
bool checkArchive(const std::string& archivePath, const std::string& folder, const std::string& sourceDirectory,
                  int32_t showLengthMs, const std::string& h7, bool startPlayers, std::vector<std::string>& done,
                  std::string& error);
