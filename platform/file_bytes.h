// Reading a whole file into memory, for the readers that parse from bytes.
#pragma once
#include <string>

// The whole content of a regular file. False, with the reason in `error`,
// when it cannot be opened or read, or is not a regular file (a directory, a
// pipe).
bool readWholeFile(const char* path, std::string& bytes, std::string& error);
