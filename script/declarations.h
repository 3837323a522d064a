// Declaration lines of the scene script: the worlds, images and colours that
// are loaded or set at the line that declares them.
#pragma once
#include "script/timeline.h"

// Does the work of one declaration line. False, with nothing changed, when
// the line supplies too few values or names an element outside its array.
using DeclarationReader = bool (*)(Timeline& timeline, const char* text);

// The reader of the declaration keyword that `text` begins with, or null.
DeclarationReader findDeclarationReader(const char* text);
