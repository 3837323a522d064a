/*
 * Turns the bytes of a script into the lines a caller gets from next. Bytes become characters with
 * uniform line ends, characters become pieces, and empty pieces or comments are dropped. The
 * given-back bytes form a stack that nextByte empties before it touches the file.
 */
#include "script/script_line.h"

#include <cstring>

// A file starting EF BB 41 gives back 41, BB, EF, so nextByte returns them in file order.
ScriptLineReader::ScriptLineReader(std::FILE* file) : file(file) {
    const int byteOrderMark[] = {0xEF, 0xBB, 0xBF};
    int seen[3];
    int count = 0;
    while (count < 3 && (seen[count] = nextByte()) == byteOrderMark[count]) ++count;
    if (count == 3) return;
    // Not a mark: everything read goes back, the last byte first.
    giveBack(seen[count]);
    while (count > 0) giveBack(seen[--count]);
}

int ScriptLineReader::nextByte() { return aheadCount > 0 ? ahead[--aheadCount] : std::getc(file); }

void ScriptLineReader::giveBack(int byte) {
    if (byte != EOF) ahead[aheadCount++] = byte;
}

int ScriptLineReader::nextCharacter() {
    const int c = nextByte();
    if (c != '\r') return c;
    const int after = nextByte();
    if (after != '\n') giveBack(after);
    return '\n';
}

// As fgets reads: up to 99 characters, stopping after a line end.
bool ScriptLineReader::readPiece(char (&line)[scriptLineSize]) {
    pieceLineNumber = lineEndsRead + 1;
    pieceContinues = !atLineStart;
    int length = 0;
    while (length < scriptLineSize - 1) {
        const int c = nextCharacter();
        if (c == EOF) break;
        line[length++] = char(c);
        if (c == '\n') {
            ++lineEndsRead;
            break;
        }
    }
    line[length] = '\0';
    // A line of 99 characters before its line end fills a piece; the line end then comes alone as
    // a continuation, which next drops.
    atLineStart = length == 0 || line[length - 1] == '\n';
    return length > 0;
}

bool ScriptLineReader::next(char (&line)[scriptLineSize]) {
    while (readPiece(line)) {
        if (std::strlen(line) > 1 && line[0] != '#') return true;
    }
    return false;
}

bool startsWith(const char* text, const char* keyword) {
    return std::strncmp(text, keyword, std::strlen(keyword)) == 0;
}

const char* skipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}
