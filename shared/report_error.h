// The shared error box: caption "vorlunk", an OK button, no icon. Defined in
// app/window.cpp.
#pragma once

void reportError(const char* text);
