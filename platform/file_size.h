// The size of an open file, or -1 when it is not a regular file (a directory,
// a pipe): such a file cannot be read whole into a buffer of its size.
#pragma once
#include <cstdio>

long regularFileSize(std::FILE* file);
