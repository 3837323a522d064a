// A temporary directory of this test process: tests run side by side in
// processes of their own, so fixture files must not share names.
#pragma once
#include <string>

// The directory, with a trailing slash; created on first use.
std::string testDirectory();
