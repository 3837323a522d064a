// What the engine's layers call in the program above them: show the frame
// drawn so far, report an error, print a console line. The program fills the
// table once at start-up; until then, and for a member it leaves empty, a safe
// default stands in (presenting and printing do nothing, an error goes to
// standard error), so tests and tools that install nothing still run.
#pragma once

struct Host {
    void (*presentFrame)() = nullptr;                     // swap the window's buffers
    void (*reportError)(const char* text) = nullptr;      // the error box
    void (*printToConsole)(const char* text) = nullptr;  // one line to the message console
};

void installHost(const Host& calls);
// The calls in effect; no member is ever empty.
const Host& host();
