/*
 * Reads a document and cuts it into lines and fenced blocks, so that tests can compare its text
 * with the code.
 */
#include "docs/doc_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string readDoc(const std::string& name) {
    const std::string path = std::string(HELIX7_DOCS_DIR) + "/" + name;
    std::ifstream file(path);
    if (!file) {
        ADD_FAILURE() << "cannot read " << path;
        return "";
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> fencedBlocks(const std::string& text, const std::string& language) {
    std::vector<std::string> blocks;
    // Points into blocks, which may move when it grows; the closing fence resets it before another
    // block is added.
    std::string* block = nullptr;
    bool inOtherBlock = false;
    for (const std::string& line : linesOf(text)) {
        const bool fence = line.rfind("```", 0) == 0;
        // Inside a block any line starting with a fence closes it, whatever follows the backticks.
        if (fence && (block || inOtherBlock)) {
            block = nullptr;
            inOtherBlock = false;
        } else if (fence && line == "```" + language) {
            block = &blocks.emplace_back();
        } else if (fence) {
            // Remembered so that this block's closing fence is not taken for an opening one.
            inOtherBlock = true;
        } else if (block) {
            *block += line + "\n";
        }
    }
    return blocks;
}
