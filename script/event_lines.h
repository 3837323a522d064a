// Event lines of the scene script: each fills the next timeline slot.
#pragma once
#include "script/timeline.h"

// Fills `slot` from one event line. False, with the slot untouched, when the
// line supplies too few values or names an element outside its array.
using EventReader = bool (*)(Timeline& timeline, const char* text, TimelineEvent& slot);

// The reader of the event keyword that `text` begins with, or null.
// "configureTag" counts among them: it takes a slot and leaves it empty.
EventReader findEventReader(const char* text);
