// What h7 preview draws over the picture: the corner line (time, bar and
// beat, marker, marks) and the script's problems, each on a dark backing so
// that it reads over light content, the problems wrapped to the window.
#pragma once
#include "tools/h7/check/script_checker.h"

#include <string>
#include <vector>

// Characters of the font across the 640-unit wide picture, with a margin.
constexpr int overlayColumns = 62;

// `text` broken into lines of at most `columns` characters, at blanks where
// it can be.
std::vector<std::string> wrappedLines(const std::string& text, int columns = overlayColumns);

// The corner line at the bottom left and, above it, the problems (at most a
// few lines; the rest counted), each on its dark backing; opaque while
// `paused`, as the console's text.
void drawPreviewOverlay(const std::string& cornerLine, const std::vector<Finding>& problems, bool paused);
