// The script's lines: read as fgets reads an LF file, whatever system wrote
// the file.
#include "script/parse.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The parts of a ScriptLine these tests compare. The number is that of the line in the file, so
// all pieces of one long line share it, and continuesLine marks each piece after the first.
struct Piece {
    std::string text;
    int lineNumber;
    bool continuesLine;
    bool operator==(const Piece&) const = default;
};

// Shows line ends as \n and \r in failure messages, where the raw characters would break the
// output or stay unseen.
void PrintTo(const Piece& p, std::ostream* out) {
    *out << "{line " << p.lineNumber << (p.continuesLine ? " (rest)" : "") << ": \"";
    for (char c : p.text) *out << (c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c));
    *out << "\"}";
}

std::vector<Piece> readAll(const std::string& bytes) {
    std::vector<Piece> pieces;
    for (const ScriptLine& line : parseScript(bytes).lines) pieces.push_back({line.text, line.number, line.continues});
    return pieces;
}

// Exchanges the line ends only; the other characters stay, so lengths near the piece limit are the
// same in each variant.
std::string replaced(const std::string& text, const std::string& lineEnd) {
    std::string result;
    for (char c : text) result += c == '\n' ? lineEnd : std::string(1, c);
    return result;
}

struct LineCase {
    const char* name;
    std::string lfText;
    std::vector<Piece> pieces;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// A piece holds at most 99 characters, its line end included: 98 and a line end just fit, while 99
// leave the line end to the next piece.
const std::string x98(98, 'x');
const std::string x99(99, 'x');

const LineCase lineCases[] = {
    {"lines", "a1\nb2\n", {{"a1\n", 1, false}, {"b2\n", 2, false}}},
    {"empty lines and comments are skipped", "\n#c\n  #d\nx\n\ny", {{"  #d\n", 3, false}, {"x\n", 4, false}}},
    {"no line end at the end", "a1\nb2", {{"a1\n", 1, false}, {"b2", 2, false}}},
    {"98 characters and the line end fit", x98 + "\nb2\n", {{x98 + "\n", 1, false}, {"b2\n", 2, false}}},
    {"99 characters leave the line end alone", x99 + "\nb2\n", {{x99, 1, false}, {"b2\n", 2, false}}},
    {"a longer line is read in pieces", x99 + "yz\nb2\n", {{x99, 1, false}, {"yz\n", 1, true}, {"b2\n", 2, false}}},
    {"the rest of a comment is a line", "#" + x98 + "yz\n", {{"yz\n", 1, true}}},
    {"a byte-order mark later on is text", "a1\n\xEF\xBB\xBF\n", {{"a1\n", 1, false}, {"\xEF\xBB\xBF\n", 2, false}}},
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, ReadTheSameWithEveryLineEndAndByteOrderMark) {
    const LineCase& c = GetParam();
    EXPECT_EQ(readAll(c.lfText), c.pieces) << "LF";
    EXPECT_EQ(readAll(replaced(c.lfText, "\r\n")), c.pieces) << "CR LF";
    EXPECT_EQ(readAll(replaced(c.lfText, "\r")), c.pieces) << "CR";
    EXPECT_EQ(readAll("\xEF\xBB\xBF" + replaced(c.lfText, "\r\n")), c.pieces) << "byte-order mark and CR LF";
}

INSTANTIATE_TEST_SUITE_P(Texts, LineEnds, ::testing::ValuesIn(lineCases), [](const auto& info) {
    // GoogleTest takes only letters, digits and underscores in these names, so blanks and hyphens
    // are left out. Row names must still differ after that.
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

TEST(LineEnds, MixedLineEndsInOneFile) {
    EXPECT_EQ(readAll("a1\r\nb2\rc3\nd4\r\r\ne5\n\rf6"),
              (std::vector<Piece>{{"a1\n", 1, false},
                                  {"b2\n", 2, false},
                                  {"c3\n", 3, false},
                                  {"d4\n", 4, false},
                                  {"e5\n", 6, false},
                                  {"f6", 8, false}}));
}

TEST(LineEnds, ALineEndAcrossThePieceLimitIsOneLineEnd) {
    // The CR is the 99th character read; its LF must not become an empty line.
    EXPECT_EQ(readAll(x98 + "\r\nb2\r\n"), (std::vector<Piece>{{x98 + "\n", 1, false}, {"b2\n", 2, false}}));
    // Here the text alone fills the piece, and the CR LF left over is one skipped line end, not
    // two.
    EXPECT_EQ(readAll(x99 + "\r\nb2\r\n"), (std::vector<Piece>{{x99, 1, false}, {"b2\n", 2, false}}));
}

TEST(ByteOrderMark, OnlyTheWholeMarkAtTheStartIsSkipped) {
    EXPECT_EQ(readAll("\xEF\xBB\xBF"), std::vector<Piece>{});
    EXPECT_EQ(readAll("\xEF\xBB\xBF\xEF\xBB\xBF\n"), (std::vector<Piece>{{"\xEF\xBB\xBF\n", 1, false}}));
    // Nothing of a partial mark is lost.
    EXPECT_EQ(readAll("\xEF\xBB" "a1\n"), (std::vector<Piece>{{"\xEF\xBB" "a1\n", 1, false}}));
    // The literal is split because a hex escape takes in all hex digits that follow, and "a1"
    // would become part of it.
    EXPECT_EQ(readAll("\xEF" "a1\n"), (std::vector<Piece>{{"\xEF" "a1\n", 1, false}}));
    EXPECT_EQ(readAll("\xEF\xBB\r\na1\n"), (std::vector<Piece>{{"\xEF\xBB\n", 1, false}, {"a1\n", 2, false}}));
}

}  // namespace
