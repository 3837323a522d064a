// The check "h7 pack" makes before it calls an archive done: the archive is
// read back, unpacked into a temporary folder, and the presentation unpacked
// there is captured at a few times and compared frame for frame with the
// presentation it was packed from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The times (ms) of the frames compared in a show `showLengthMs` long:
// worlds, maps and pictures in view.
std::vector<int> comparedFrameTimes(int32_t showLengthMs);

// Checks the archive at `archivePath` whose entries lie under `folder`/
// against the presentation in `sourceDirectory` (absolute), a show
// `showLengthMs` long; `h7` is the h7
// program that captures. True when every entry reads back intact and the
// frames match; otherwise false with `error` saying what differs. `done`
// gets a line for each step passed.
bool checkArchive(const std::string& archivePath, const std::string& folder, const std::string& sourceDirectory,
                  int32_t showLengthMs, const std::string& h7, std::vector<std::string>& done,
                  std::string& error);
