/*
 * Writes JSON straight to a stdio stream, keeping only the state that punctuation needs. Every
 * value first passes through beforeValue, which uses the stack of open levels and the flag set by
 * key to decide on commas and line breaks. Calls must therefore nest properly: each begin has its
 * matching end, and a key is followed by one value.
 */
#include "tools/h7/world/json_writer.h"

#include <cinttypes>
#include <cmath>

void JsonWriter::newline() {
    std::fputc('\n', out);
    for (size_t i = 0; i < firstInLevel.size(); ++i) std::fputs("  ", out);
}

// A value after a key stays on the key's line, as the key has already placed the comma and the
// line break. The document's outermost value has no level around it and needs neither.
void JsonWriter::beforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (firstInLevel.empty()) return;
    if (!firstInLevel.back()) std::fputc(',', out);
    firstInLevel.back() = false;
    newline();
}

JsonWriter& JsonWriter::key(const char* name) {
    beforeValue();
    quoted(name);
    std::fputs(": ", out);
    afterKey = true;
    return *this;
}

void JsonWriter::beginObject() {
    beforeValue();
    std::fputc('{', out);
    firstInLevel.push_back(true);
}

void JsonWriter::endObject() {
    const bool empty = firstInLevel.back();
    firstInLevel.pop_back();
    // The level is popped first, so the closing brace is indented like its parent; an empty object
    // stays "{}".
    if (!empty) newline();
    std::fputc('}', out);
}

void JsonWriter::beginArray() {
    beforeValue();
    std::fputc('[', out);
    firstInLevel.push_back(true);
}

void JsonWriter::endArray() {
    const bool empty = firstInLevel.back();
    firstInLevel.pop_back();
    if (!empty) newline();
    std::fputc(']', out);
}

void JsonWriter::integer(int64_t value) {
    beforeValue();
    std::fprintf(out, "%" PRId64, value);
}

namespace {

void writeNumber(std::FILE* out, float value) {
    if (std::isfinite(value))
        std::fprintf(out, "%.9g", double(value));
    else
        std::fputs("null", out);
}

}  // namespace

void JsonWriter::number(float value) {
    beforeValue();
    writeNumber(out, value);
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    std::fputs(value ? "true" : "false", out);
}

void JsonWriter::null() {
    beforeValue();
    std::fputs("null", out);
}

void JsonWriter::string(const char* text) {
    beforeValue();
    quoted(text);
}

void JsonWriter::quoted(const char* text) {
    std::fputc('"', out);
    // Read as unsigned, or bytes from 0x80 up could turn negative and pass for control characters.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '"' || *c == '\\')
            std::fprintf(out, "\\%c", *c);
        else if (*c < 0x20 || *c >= 0x7f)
            std::fprintf(out, "\\u%04x", *c);
        else
            std::fputc(*c, out);
    }
    std::fputc('"', out);
}

void JsonWriter::numbers(const float* values, int count) {
    beforeValue();
    std::fputc('[', out);
    for (int i = 0; i < count; ++i) {
        if (i) std::fputs(", ", out);
        writeNumber(out, values[i]);
    }
    std::fputc(']', out);
}

void JsonWriter::integers(const int32_t* values, int count) {
    beforeValue();
    std::fputc('[', out);
    for (int i = 0; i < count; ++i) std::fprintf(out, i ? ", %" PRId32 : "%" PRId32, values[i]);
    std::fputc(']', out);
}

void JsonWriter::finish() { std::fputc('\n', out); }
