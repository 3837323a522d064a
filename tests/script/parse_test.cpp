// Reading a scene script without applying it: the keyword table's own
// consistency, values, and the problems that make the loader drop a line.
// (Line pieces and line ends: line_ends_test.cpp.)
#include "script/parse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each value's conversion in the format must fit what the table says the
// value is: files are words, indices and counts integers, times numbers.
char conversionFor(Role role) {
    switch (role) {
    case Role::worldFile:
    case Role::imageFile: return 's';
    case Role::world:
    case Role::image:
    case Role::colour:
    case Role::camera:
    case Role::count:
    case Role::layers: return 'i';
    case Role::start:
    case Role::end:
    case Role::moment: return 'f';
    // Zero means no expectation, so the caller accepts whatever conversion the format has for such
    // a value.
    case Role::other: return 0;
    }
    return 0;
}

// Each format string is walked beside the value descriptions of the same table row, with value
// counting the conversions met so far. The two must agree in number as well as in kind.
TEST(KeywordTable, FormatsMatchTheValuesTheTableDescribes) {
    for (int k = 0; k < keywordCount; ++k) {
        const Keyword& keyword = keywords[k];
        SCOPED_TRACE(keyword.name);
        ASSERT_EQ(std::strncmp(keyword.format, "%s", 2), 0) << "the keyword token comes first";
        int value = 0;
        // The walk starts behind the leading "%s", so the keyword token isn't counted as a value.
        // The character right after a percent sign is taken as the conversion letter, so a width
        // such as "%5i" would fail here.
        for (const char* f = keyword.format + 2; *f; ++f) {
            if (*f != '%') continue;
            ++f;
            // Checked before values is indexed. A format with more conversions than the row has
            // values ends the test here, and one with fewer is caught after the loop.
            ASSERT_LT(value, keyword.valueCount);
            const char expected = conversionFor(keyword.values[value].role);
            if (expected) {
                EXPECT_EQ(*f, expected) << "value " << value;
            }
            ++value;
        }
        EXPECT_EQ(value, keyword.valueCount);
        const bool isEvent = keyword.declares == Declares::nothing;
        EXPECT_EQ(isEvent, keyword.code != EventCode::none);
        // Compares addresses, so looking up the event code must lead back to this very row. Two
        // rows sharing one code would fail for at least one of them.
        EXPECT_EQ(isEvent ? keywordOf(keyword.code) : nullptr, isEvent ? &keyword : nullptr);
    }
}

TEST(KeywordTable, NoKeywordBeginsAnother) {
    for (int a = 0; a < keywordCount; ++a)
        for (int b = 0; b < keywordCount; ++b)
            if (a != b) {
                // Compares only as many characters as b's name has. The loops visit both orders of
                // each pair, and two rows with equal names fail too.
                EXPECT_NE(std::strncmp(keywords[a].name, keywords[b].name, std::strlen(keywords[b].name)), 0)
                    << keywords[a].name << " begins with " << keywords[b].name;
            }
}

struct ValueCase {
    const char* line;
    LineProblem problem;
    // Compared only for lines without a problem or with a bad index; in the other rows the 0 is a
    // filler.
    int32_t firstInteger;
};

TEST(ParseScript, ValuesAndTheProblemsThatDropALine) {
    // Integers follow C prefixes: 010 is octal 8 and 0x1F is 31. 4294967296 is 2 to the power 32,
    // which cut to 32 bits would become 0, a valid scene index, so it has to be reported as out of
    // range.
    const ValueCase cases[] = {
        {"blurScene 010 1 2\n", LineProblem::none, 8},
        {"blurScene 0x1F 1 2\n", LineProblem::none, 31},
        {"blurScene -2147483648 1 2\n", LineProblem::none, INT32_MIN},
        {"blurScene 2147483647 1 2\n", LineProblem::none, INT32_MAX},
        {"blurScene 2147483648 1 2\n", LineProblem::valueOutOfRange, 0},
        {"playScene 4294967296 0 10\n", LineProblem::valueOutOfRange, 0},
        {"blurScene 99999999999999999999999 1 2\n", LineProblem::valueOutOfRange, 0},
        {"playScene 0 1\n", LineProblem::missingValues, 0},
        {"interlaceScene 1 2 0.5 0\n", LineProblem::missingValues, 0},
        {"playScene 1 1 2\n", LineProblem::indexOutOfRange, 1},
        {"playScene -1 1 2\n", LineProblem::indexOutOfRange, -1},
        {"playscene 0 1 2\n", LineProblem::noKeyword, 0},
        {"  \n", LineProblem::noKeyword, 0},
    };
    for (const ValueCase& c : cases) {
        // The declaration in front makes scene 0 the only one, so playScene 0 has a valid index
        // while 1 and -1 do not. The line under test is therefore always the second.
        const ParsedScript read = parseScript(std::string("createScene 0 w.h7w\n") + c.line);
        ASSERT_EQ(read.lines.size(), 2u) << c.line;
        const ScriptLine& line = read.lines[1];
        EXPECT_EQ(line.problem, c.problem) << c.line;
        if (c.problem == LineProblem::none || c.problem == LineProblem::indexOutOfRange) {
            EXPECT_EQ(line.values[0].integer, c.firstInteger) << c.line;
        }
    }
}

TEST(ParseScript, TheCountingPassMatchesAtTheFirstCharacter) {
    // One line counts as a scene and one as an image; the indented createScene and configureTag
    // make up the two events.
    const ParsedScript read = parseScript("createScene 0 a\n  createScene 0 b\nloadMaskedImage 0 a b\nconfigureTag 0 1 : 1 1 1\n");
    EXPECT_EQ(read.counts.scenes, 1);
    EXPECT_EQ(read.counts.images, 1);
    EXPECT_EQ(read.counts.events, 2) << "the blank-led declaration and configureTag take event slots";
    ASSERT_EQ(read.lines.size(), 4u);
    EXPECT_EQ(read.lines[1].keyword->declares, Declares::scene) << "read as a declaration all the same";
    EXPECT_EQ(read.lines[1].counted, Counted::event);
    // Text values keep their place among all values of the line: 0 is the index, 1 is "a" and 2 is
    // "b".
    EXPECT_EQ(read.lines[2].values[2].text, "b");
}

}  // namespace
