// Formatted console lines of the script loader.
#pragma once

// Prints one line to the console, formatted as by printf.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
