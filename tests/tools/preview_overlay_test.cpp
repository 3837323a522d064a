// The preview's problems wrapped to the window: whole words where they fit,
// nothing lost.
#include "tools/h7/preview/preview_overlay.h"

#include <gtest/gtest.h>

namespace {

struct WrapCase {
    const char* text;
    int columns;
    // Empty for an empty text, which gives no line at all rather than a blank one.
    std::vector<std::string> lines;
};

TEST(PreviewOverlay, ProblemsAreWrappedAtBlanksWithNothingLost) {
    const WrapCase cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"exactly 10", 10, {"exactly 10"}},
        {"one two three four", 10, {"one two", "three four"}},
        {"a:1: unknown   keyword", 8, {"a:1:", "unknown", "keyword"}},
        {"abcdefghijklmnop", 6, {"abcdef", "ghijkl", "mnop"}},
    };
    // At 10 columns "one two three" would take 13, so the line breaks before "three", and "three
    // four" fits exactly. Blanks at a break are dropped, and a word longer than the line is cut:
    // 16 letters at 6 give 6, 6 and 4.
    for (const WrapCase& c : cases) EXPECT_EQ(wrappedLines(c.text, c.columns), c.lines) << c.text;
    const std::string finding =
        "data/errortest.qms:14: the event never runs: it starts at 190 s, after the presentation ends at 186 s";
    // Joining with one blank restores the text only because it has single blanks and no word too
    // long for a line.
    std::string joined;
    for (const std::string& line : wrappedLines(finding)) {
        EXPECT_LE(line.size(), size_t(overlayColumns));
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, finding);
}

}  // namespace
