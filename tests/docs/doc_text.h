// The reference documents in docs/, read as the tests that hold them to the
// code read them.
#pragma once
#include <string>
#include <vector>

// The text of docs/NAME; adds a test failure (and returns "") when it cannot
// be read.
std::string readDoc(const std::string& name);

// The lines of text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// The contents of every fenced block that opens with ```LANGUAGE, in order.
std::vector<std::string> fencedBlocks(const std::string& text, const std::string& language);
