// The scene script loader: declares the worlds, images and colours of the
// presentation and lists its timed events.
#pragma once
#include "script/timeline.h"

// Reads the script in two passes: one counts what to allocate, the next loads
// every world and image at its line and fills the events in file order.
// False, with "helix7: cannot open scene script FILE: REASON" on standard
// error and an empty timeline, when the script cannot be opened. A second
// call replaces everything the first one allocated.
[[nodiscard]] bool loadScript(Timeline& timeline, const char* fileName);

// Frees the worlds, colours, events and images of the last load and leaves
// the timeline empty, as it is before the first load.
void releaseScript(Timeline& timeline);
