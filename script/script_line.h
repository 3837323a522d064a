// One line of the scene script as the loader's two passes see it, and the
// helpers that take its values apart.
#pragma once
#include <cstdint>
#include <cstdio>

// A read takes at most 99 characters, line end included; a longer line comes
// back as several lines, the same way in both passes.
constexpr int scriptLineSize = 100;

// Reads a script written on any system as if it had been written here: CR LF
// and a lone CR end a line like LF and come out as LF, and a UTF-8 byte-order
// mark at the start of the file is skipped. So every line, and every piece of
// a long one, reads the same as in the file's LF twin.
class ScriptLineReader {
public:
    explicit ScriptLineReader(std::FILE* file);

    // Reads the next line that is not ignored (empty, or "#" in the first
    // column); false at the end of the file.
    bool next(char (&line)[scriptLineSize]);
    // The line of the file that the last line read began on, from 1.
    int lineNumber() const { return pieceLineNumber; }
    // The last line read is the rest of a longer line.
    bool continuesLine() const { return pieceContinues; }

private:
    bool readPiece(char (&line)[scriptLineSize]);
    int nextCharacter();
    int nextByte();
    void giveBack(int byte);

    std::FILE* file;
    int ahead[3] = {};  // bytes read too early, the next one last
    int aheadCount = 0;
    int lineEndsRead = 0;
    bool atLineStart = true;
    int pieceLineNumber = 0;
    bool pieceContinues = false;
};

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
