// The message console: the last 300 one-line messages, the newest 25 of which
// can be drawn over the picture.
#pragma once
#include <cstdint>

struct ConsoleLine {
    char text[80];
    void clear();                 // 79 spaces
    void set(const char* text);   // at most 78 characters, padded to 79
};

struct Console {
    static constexpr int lineCount = 300;
    ConsoleLine lines[lineCount];  // 0 is the newest
    int32_t visibleLines;
    // Called with every printed text as it was given (before it is cut to a
    // line); tools set it to keep a record of the run. Unset in the player.
    void (*printListener)(const char* text) = nullptr;

    Console();
    void print(const char* text);
    // The newest visibleLines lines over the picture; while paused over a
    // dark blue backdrop and in opaque text.
    void draw(bool paused);
};

extern Console console;

// Adds a line to the console; may be called at any time, also before the
// window exists. The player hands it down to the layers below (media/host.h).
void printToConsole(const char* text);
