// One line of the scene script as the loader's two passes see it, and the
// helpers that take its values apart.
#pragma once
#include <cstdint>
#include <cstdio>

// A read takes at most 99 characters, line end included; a longer line comes
// back as several lines, the same way in both passes.
constexpr int scriptLineSize = 100;

// Reads the next line that is not ignored (empty, or "#" in the first column);
// false at the end of the file.
bool readScriptLine(std::FILE* file, char (&line)[scriptLineSize]);

// Case-sensitive: `text` begins with exactly the keyword's characters.
bool startsWith(const char* text, const char* keyword);
const char* skipBlanks(const char* text);

// Scans `text` with a format whose leading "%s" takes the keyword token;
// true only when every value of the format was supplied.
template <typename... Values>
bool scanLine(const char* text, const char* format, Values*... values) {
    char keyword[scriptLineSize];
    return std::sscanf(text, format, keyword, values...) == int(1 + sizeof...(values));
}

// An index that addresses an element of an array of `count` elements.
inline bool inRange(int32_t index, int32_t count) { return index >= 0 && index < count; }
