#include "script/report.h"

#include "text/console.h"

#include <cstdarg>
#include <cstdio>

void report(const char* format, ...) {
    // The console keeps 78 characters of a line; the rest only needs room
    // enough not to be cut before that.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    console.print(text);
}
