// Adds a line to the message console, the only text the viewer sees during a
// run. May be called at any time, also before the window exists. Defined in
// text/console.cpp.
#pragma once

void printToConsole(const char* text);
