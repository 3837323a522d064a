#include "script/script_line.h"

#include <cstring>

bool readScriptLine(std::FILE* file, char (&line)[scriptLineSize]) {
    while (std::fgets(line, scriptLineSize, file)) {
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
