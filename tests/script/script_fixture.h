// Scene scripts for tests: written to a temporary file and loaded into the
// global timeline, with the console lines the load printed.
#pragma once
#include "script/timeline.h"
#include "support/gl_test.h"

#include <string>
#include <vector>

class ScriptTest : public GlTest {
protected:
    // Writes `text` as a script in the test's temporary directory and loads
    // it with loadScript.
    static void load(const std::string& text);
    // The console lines printed since the last one that begins with `prefix`
    // (since the load began when `prefix` is empty), oldest first, as the
    // console stores them: at most 78 characters, trailing blanks removed.
    static std::vector<std::string> printedAfter(const std::string& prefix = "");
};

// What the console keeps of a message: its first 78 characters, trailing
// blanks removed.
std::string stored(const std::string& message);
