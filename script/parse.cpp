#include "script/parse.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Splits the text into the pieces a line-by-line read of 99 characters takes,
// reading CR LF and a lone CR as a line feed.
class PieceReader {
public:
    explicit PieceReader(std::string_view text) : text(text) {
        if (this->text.substr(0, 3) == "\xEF\xBB\xBF") this->text.remove_prefix(3);
    }

    // False at the end of the text.
    bool next(std::string& piece, int32_t& lineNumber, bool& continues) {
        if (position >= text.size()) return false;
        piece.clear();
        lineNumber = lineEndsRead + 1;
        continues = !atLineStart;
        while (piece.size() < size_t(scriptLineSize - 1) && position < text.size()) {
            char c = text[position++];
            if (c == '\r') {
                if (position < text.size() && text[position] == '\n') ++position;
                c = '\n';
            }
            piece.push_back(c);
            if (c == '\n') {
                ++lineEndsRead;
                break;
            }
        }
        atLineStart = piece.back() == '\n';
        return true;
    }

private:
    std::string_view text;
    size_t position = 0;
    int32_t lineEndsRead = 0;
    bool atLineStart = true;
};

// Measured as C text: a line that begins with a zero byte is empty.
bool ignored(const std::string& piece) { return std::strlen(piece.c_str()) <= 1 || piece[0] == '#'; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* skipSpace(const char* p) {
    while (isSpace(*p)) ++p;
    return p;
}

// Reads the line's values as scanf would with the keyword's format: a blank
// matches any run of white space, other characters match themselves, the
// leading "%s" takes the keyword token. Unlike scanf, an integer beyond 32
// bits stops the reading with valueOutOfRange instead of wrapping.
void scanValues(const char* text, const Keyword& keyword, ScriptLine& line) {
    line.values.assign(size_t(keyword.valueCount), ScriptValue{});
    const char* p = text;
    int converted = -1;  // the keyword token is not a value
    for (const char* f = keyword.format; *f; ++f) {
        if (isSpace(*f)) {
            p = skipSpace(p);
            continue;
        }
        if (*f != '%') {
            if (*p != *f) break;
            ++p;
            continue;
        }
        const char conversion = *++f;
        p = skipSpace(p);
        if (!*p) break;
        ScriptValue* value = converted >= 0 ? &line.values[size_t(converted)] : nullptr;
        char* end = nullptr;
        if (conversion == 's') {
            const char* start = p;
            while (*p && !isSpace(*p)) ++p;
            if (value) value->text.assign(start, size_t(p - start));
        } else if (conversion == 'i') {
            errno = 0;
            const long long integer = std::strtoll(p, &end, 0);
            if (end == p) break;
            if (errno == ERANGE || integer < INT32_MIN || integer > INT32_MAX) {
                line.problem = LineProblem::valueOutOfRange;
                line.problemValue = converted;
                return;
            }
            value->integer = int32_t(integer);
            p = end;
        } else {
            const float number = std::strtof(p, &end);
            if (end == p) break;
            value->number = number;
            p = end;
        }
        ++converted;
    }
    line.supplied = converted < 0 ? 0 : converted;
    if (line.supplied < keyword.valueCount - keyword.optionalValues) line.problem = LineProblem::missingValues;
}

// Indices must address an element of the arrays the counting pass sized.
void checkIndices(ScriptLine& line, const ScriptCounts& counts) {
    for (int k = 0; k < line.keyword->valueCount; ++k) {
        const int32_t limit = indexLimit(counts, line.keyword->values[k].role);
        const int32_t index = line.values[size_t(k)].integer;
        if (limit >= 0 && (index < 0 || index >= limit)) {
            line.problem = LineProblem::indexOutOfRange;
            line.problemValue = k;
            return;
        }
    }
}

void count(ScriptCounts& counts, Counted counted) {
    switch (counted) {
    case Counted::scene: ++counts.scenes; break;
    case Counted::image: ++counts.images; break;
    case Counted::colour: ++counts.colours; break;
    case Counted::event: ++counts.events; break;
    case Counted::nothing: break;
    }
}

}  // namespace

int32_t indexLimit(const ScriptCounts& counts, Role role) {
    switch (role) {
    case Role::world: return counts.scenes;
    case Role::image: return counts.images;
    case Role::colour: return counts.colours;
    default: return -1;
    }
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript script;
    PieceReader reader(text);
    ScriptLine line;
    while (reader.next(line.text, line.number, line.continues)) {
        if (ignored(line.text)) continue;
        line.counted = countedAs(findKeyword(line.text.c_str()));
        count(script.counts, line.counted);
        const char* afterBlanks = line.text.c_str() + std::min(line.text.find_first_not_of(" \t"), line.text.size());
        line.keyword = findKeyword(afterBlanks);
        if (!line.keyword)
            line.problem = LineProblem::noKeyword;
        else
            scanValues(afterBlanks, *line.keyword, line);
        script.lines.push_back(std::move(line));
        line = ScriptLine{};
    }
    for (ScriptLine& read : script.lines)
        if (read.problem == LineProblem::none) checkIndices(read, script.counts);
    return script;
}
