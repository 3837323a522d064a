// Files the presentation names, in its script, inside its worlds or by the
// player's fixed names, found as on Windows, where such content is made.
#pragma once
#include <string>

// The spelling of `named` to open: backslashes separate like slashes, and
// letter case does not matter when the name does not exist as spelled. When
// that is a guess (several spellings fit, none exactly) or the search had to
// give up, the console says so, once for each name.
std::string contentPath(const char* named);
