// A small streaming JSON writer: objects and arrays one per line, indented,
// with short arrays of numbers (vectors, index triples) kept on one line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

class JsonWriter {
public:
    explicit JsonWriter(std::FILE* out) : out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next value inside an object.
    JsonWriter& key(const char* name);

    void integer(int64_t value);
    // Nine significant digits give back the same float32; values that JSON
    // cannot hold (infinities, NaN) are written as null.
    void number(float value);
    void boolean(bool value);
    void null();
    // Bytes outside ASCII are written as \u00XX, reading the text as Latin-1.
    void string(const char* text);
    // A short array of numbers on one line, e.g. [1, 0.5, -2].
    void numbers(const float* values, int count);
    void integers(const int32_t* values, int count);

    // Ends the document with a line feed.
    void finish();

private:
    void beforeValue();
    void newline();
    void quoted(const char* text);

    std::FILE* out;
    std::vector<bool> firstInLevel;  // one entry per open object or array
    bool afterKey = false;
};
