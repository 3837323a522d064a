// What a folder holds, to show that a tool changed none of an author's files.
#pragma once
#include <map>
#include <string>

// Every file below `root` with its bytes, and every symbolic link with where
// it points, by path.
std::map<std::string, std::string> folderSnapshot(const std::string& root);
