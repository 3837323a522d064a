// docs/script.md against the keyword table: every keyword has its section and
// no section names a keyword that does not exist; each section gives the
// format that h7 check quotes, and an example that uses the keyword and that
// h7 check passes in the repository, next to the sample presentation's files.
#include "docs/doc_text.h"
#include "script/keywords.h"
#include "script/parse.h"
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// The text under each "### `NAME`" heading, by NAME, up to the next heading
// outside a fenced block.
std::map<std::string, std::string> keywordSections(const std::string& text) {
    std::map<std::string, std::string> sections;
    std::string* section = nullptr;
    bool fenced = false;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("```", 0) == 0) fenced = !fenced;
        if (!fenced && line.rfind("#", 0) == 0) {
            const bool keywordHeading = line.rfind("### `", 0) == 0 && line.size() > 6 && line.back() == '`';
            section = keywordHeading ? &sections[line.substr(5, line.size() - 6)] : nullptr;
            continue;
        }
        if (section) *section += line + "\n";
    }
    return sections;
}

// A keyword's values as h7 check quotes them: its format without the leading
// "%s " that takes the keyword itself.
std::string valuesFormat(const Keyword& keyword) { return std::string(keyword.format).substr(3); }

bool isKeyword(const std::string& name) {
    const Keyword* keyword = findKeyword(name.c_str());
    return keyword && name == keyword->name;
}

class ScriptReference : public ::testing::Test {
protected:
    const std::map<std::string, std::string> sections = keywordSections(readDoc("script.md"));
};

TEST_F(ScriptReference, EveryKeywordHasItsSectionWithTheFormatTheCheckerQuotes) {
    for (int k = 0; k < keywordCount; ++k) {
        const Keyword& keyword = keywords[k];
        ASSERT_EQ(std::strncmp(keyword.format, "%s ", 3), 0) << keyword.name;
        const auto section = sections.find(keyword.name);
        if (section == sections.end()) {
            ADD_FAILURE() << "docs/script.md has no section \"### `" << keyword.name << "`\"";
            continue;
        }
        const std::string format = "Format: `" + valuesFormat(keyword) + "`";
        EXPECT_TRUE(section->second.find(format) != std::string::npos)
            << "the section of " << keyword.name << " does not give " << format;
    }
    for (const auto& [name, text] : sections)
        EXPECT_TRUE(isKeyword(name)) << "docs/script.md has a section for " << name << ", which is no keyword";
}

TEST_F(ScriptReference, EveryExampleUsesItsKeywordAndPassesTheCheck) {
    for (const auto& [name, text] : sections) {
        SCOPED_TRACE(name);
        const std::vector<std::string> examples = fencedBlocks(text, "qms");
        if (examples.empty()) {
            ADD_FAILURE() << "the section of " << name << " has no ```qms example";
            continue;
        }
        const std::string& example = examples.front();
        bool usesKeyword = false;
        for (const ScriptLine& line : parseScript(example).lines)
            usesKeyword |= line.keyword && name == line.keyword->name;
        EXPECT_TRUE(usesKeyword) << "the example of " << name << " does not use it:\n" << example;

        const std::string path = testDirectory() + "example-" + name + ".qms";
        writeText(path, example);
        const H7Result check = runH7("check '" + path + "'", HELIX7_SOURCE_DIR);
        EXPECT_EQ(check.status, 0) << example << check.out << check.err;
        EXPECT_EQ(check.out.find('\n'), check.out.size() - 1) << "only the summary line:\n" << check.out;
    }
}

}  // namespace
