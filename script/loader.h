// The scene script loader: declares the worlds, images and colours of the
// presentation and lists its timed events.
#pragma once
#include "platform/load_result.h"
#include "script/parse.h"
#include "script/timeline.h"

// Reads the script and applies it: allocates what the counting found, loads
// every world and image at the line that declares it and fills the events in
// file order, printing the console lines as it goes. When the script cannot
// be read (missing, not a regular file) it says so in one line on standard
// error, and the timeline is empty. A second call replaces everything the
// first one allocated.
[[nodiscard]] LoadResult loadScript(Timeline& timeline, const char* fileName);

// The applying half of loadScript, for a script already read.
void applyScript(Timeline& timeline, const ParsedScript& script);

// Frees the worlds, colours, events and images of the last load and leaves
// the timeline empty, as it is before the first load.
void releaseScript(Timeline& timeline);
