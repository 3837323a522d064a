// h7 timeline: the script drawn as an SVG picture.
#include "support/mp3_fixture.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The element (its opening tag) that holds `marker`.
std::string elementOf(const std::string& svg, const std::string& marker) {
    const size_t at = svg.find(marker);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << marker;
        return {};
    }
    // Searching back to '<' and forward to '>' from the marker cuts out the tag it stands in,
    // without the closing '>'. The marker therefore has to lie inside an opening tag, and its
    // first match counts.
    const size_t begin = svg.rfind('<', at);
    return svg.substr(begin, svg.find('>', at) - begin);
}

// The number after `attribute="` in the element that holds `marker`.
double attributeOf(const std::string& svg, const std::string& marker, const std::string& attribute) {
    const std::string element = elementOf(svg, marker);
    if (element.empty()) return -1;
    // The space before and the =" after pin the whole name: asking for x finds neither x1 nor an
    // attribute that merely ends in x.
    const size_t value = element.find(" " + attribute + "=\"");
    if (value == std::string::npos) {
        ADD_FAILURE() << "no " << attribute << " in " << element;
        return -1;
    }
    // The 3 skips the space, the equals sign and the quote: for x1 the number starts 5 characters
    // on. atof stops at the closing quote.
    return std::atof(element.c_str() + value + attribute.size() + 3);
}

// The ruler's own tick gives the x of a second, so the tests need to know neither margin nor
// scale. The closing quote in the marker keeps second 2 from matching 20.
double tickX(const std::string& svg, int second) {
    return attributeOf(svg, "data-second=\"" + std::to_string(second) + "\"", "x1");
}

TEST(H7Timeline, BarsAndMarksStandAtTheirTimesOnTheRuler) {
    const std::string dir = makeDataDirectory("timeline");
    ASSERT_TRUE(writeToneMp3(dir + "/data/1.mp3", 2.0));
    writeText(dir + "/data/errortest.qms",
              "createColorRGB 0 : 255 0 0\n"
              "colorScreen 0 0.5 10 20\n"
              "clearColor 42 0 0 0\n"
              "circleflash 30.5 50 : 0 1\n"
              "colorScreen 7 0.5 60 61\n");
    const H7Result result = runH7("timeline -o picture.svg", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string svg = readText(dir + "/picture.svg");
    ASSERT_EQ(svg.rfind("<svg", 0), 0u) << svg.substr(0, 80);

    struct Case {
        int line;
        double start;
        double seconds;
    };
    const double secondWidth = tickX(svg, 1) - tickX(svg, 0);
    // A missing tick reads as -1; two of them would give a width of 0 and make the comparisons
    // below meaningless.
    ASSERT_GT(secondWidth, 0);
    for (Case c : {Case{2, 10, 10}, Case{4, 30.5, 19.5}, Case{5, 60, 1}}) {
        SCOPED_TRACE(c.line);
        const std::string bar = "class=\"event\" data-line=\"" + std::to_string(c.line) + "\"";
        EXPECT_NEAR(attributeOf(svg, bar, "x"), tickX(svg, 0) + c.start * secondWidth, 0.1);
        EXPECT_NEAR(attributeOf(svg, bar, "width"), c.seconds * secondWidth, 0.1);
    }
    // The mark is a path, so its start is matched as text up to the whole part of x; decimals
    // after it are left open.
    EXPECT_NE(svg.find("class=\"oneshot\" data-line=\"3\" d=\"M" + std::to_string(int(tickX(svg, 42)))),
              std::string::npos) << "the one-shot clearColor at 42 s";
    // Colour 7 is not declared: its bar and the checker's line are red.
    EXPECT_NE(elementOf(svg, "class=\"event\" data-line=\"5\"").find("fill=\"#f6c4c4\" stroke=\"#d00000\""),
              std::string::npos);
    // The counter-check: a bar whose colour is declared must not be red.
    EXPECT_EQ(elementOf(svg, "class=\"event\" data-line=\"2\"").find("#d00000"), std::string::npos);
    EXPECT_NE(svg.find("class=\"problem\">data/errortest.qms:5: colour 7 is not declared"), std::string::npos);
    EXPECT_NE(svg.find("createColorRGB 0 : 255 0 0"), std::string::npos) << "the declarations beside";
    EXPECT_NE(svg.find("<path d=\"M"), std::string::npos) << "the waveform";
}

TEST(H7Timeline, TheAxisRunsToTheShowsEndWithItsBarsAndMarkers) {
    const std::string dir = makeDataDirectory("timeline-authoring");
    writeText(dir + "/data/errortest.qms",
              "endShow 20\n"
              "tempo 60 4 2\n"
              "marker 5 verse\n"
              "marker 12.5 chorus\n"
              "clearColor 3 0 0 0\n");
    ASSERT_EQ(runH7("timeline -o picture.svg", dir).status, 0);
    const std::string svg = readText(dir + "/picture.svg");
    EXPECT_NE(svg.find("data-second=\"20\""), std::string::npos);
    EXPECT_EQ(svg.find("data-second=\"21\""), std::string::npos) << "the axis ends with the show";
    const double secondWidth = tickX(svg, 1) - tickX(svg, 0);
    // A bar of four beats at 60 bpm is 4 s, the first at 2 s: bars 1 to 5 by 18 s.
    for (int bar = 1; bar <= 5; ++bar)
        EXPECT_NEAR(attributeOf(svg, "data-bar=\"" + std::to_string(bar) + "\"", "x1"),
                    tickX(svg, 0) + (2 + 4 * (bar - 1)) * secondWidth, 0.1)
            << bar;
    // Bar 6 would start at 2 + 4 * 5 = 22 s, past the end at 20 s.
    EXPECT_EQ(svg.find("data-bar=\"6\""), std::string::npos);
    EXPECT_NEAR(attributeOf(svg, "class=\"marker\" data-ms=\"12500\"", "x1"), tickX(svg, 0) + 12.5 * secondWidth,
                0.1);
    EXPECT_NE(svg.find(">chorus</text>"), std::string::npos);
    EXPECT_EQ(svg.find("endShow 20"), std::string::npos) << "authoring lines are no declarations";
}

// Labels name what an event uses, read from the parsed line (an indented one
// too), inside the bar when they fit and beside it when not; the track's
// loops are marked on the waveform.
TEST(H7Timeline, LabelsNameWorldsPicturesAndColoursAndTheLoopsAreMarked) {
    const std::string dir = makeDataDirectory("timeline-labels");
    ASSERT_TRUE(writeToneMp3(dir + "/data/1.mp3", 4.0));
    writeText(dir + "/data/errortest.qms",
              "createScene 0 data\\worlds\\ship.h7w\n"      // 1
              "loadImage 0 data/pictures/card.jpg\n"           // 2
              "createColorRGB 0 : 255 128 0\n"                 // 3
              "    playScene 0 2 30\n"                         // 4
              "drawPicture 0 1 1.5\n"                          // 5
              "\tcolorScreen 0 0.5 3 20\n"                    // 6
              "  useCamera 0 1 5\n");                          // 7
    ASSERT_EQ(runH7("timeline -o picture.svg", dir).status, 0);
    const std::string svg = readText(dir + "/picture.svg");
    // The text between the label's opening tag and the next '<'. The opening ends in ">, so
    // data-label has to be the tag's last attribute; a missing label gives (none), which shows in
    // the failed comparison.
    const auto labelText = [&](int line) {
        const std::string opening = "data-label=\"" + std::to_string(line) + "\">";
        const size_t at = svg.find(opening);
        if (at == std::string::npos) return std::string("(none)");
        return svg.substr(at + opening.size(), svg.find('<', at) - at - opening.size());
    };
    // The file name is expected without its folders, whether the script wrote them with
    // backslashes, as here, or with slashes, as for card.jpg.
    EXPECT_EQ(labelText(4), "ship.h7w");
    EXPECT_EQ(labelText(5), "card.jpg");
    EXPECT_EQ(labelText(6), "0.5");
    EXPECT_EQ(labelText(7), "ship.h7w cam 1");
    EXPECT_NE(svg.find("class=\"swatch\" x=\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"rgb(255,128,0)\""), std::string::npos) << "the colour's swatch";
    const double secondWidth = tickX(svg, 1) - tickX(svg, 0);
    // playScene runs from 2 to 30 s; its label starts 3 units after the bar's start.
    EXPECT_NEAR(attributeOf(svg, "data-label=\"4\"", "x"), tickX(svg, 0) + 2 * secondWidth + 3, 0.1)
        << "inside its long bar";
    // drawPicture lasts from 1 to 1.5 s, too short for the text, so the label starts 3 units after
    // the bar's end.
    EXPECT_NEAR(attributeOf(svg, "data-label=\"5\"", "x"), tickX(svg, 0) + 1.5 * secondWidth + 3, 0.1)
        << "beside its short bar";
    // The tone lasts 4 s, so loops 2, 3 and 4 start near 4, 8 and 12 s. The tolerance is wider
    // than for the bars: an MP3 consists of whole frames and need not last exactly 4 s.
    for (int loop = 2; loop <= 4; ++loop)
        EXPECT_NEAR(attributeOf(svg, "data-loop=\"" + std::to_string(loop) + "\"", "x1"),
                    tickX(svg, 0) + (loop - 1) * 4.0 * secondWidth, 1.0)
            << loop;
}

// A finding longer than any fixed buffer (it names a script deep in long
// folders) is written whole, and the picture stays whole.
TEST(H7Timeline, ALongFindingIsListedWhole) {
    const std::string dir = makeDataDirectory("timeline-long");
    // 602 characters in all, split into names of 200 because common file systems limit one name to
    // 255 bytes.
    const std::string folder = std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c');
    std::filesystem::create_directories(dir + "/" + folder);
    writeText(dir + "/" + folder + "/show.qms", "fadeScene 0 1\n");
    ASSERT_EQ(runH7("timeline " + folder + "/show.qms -o picture.svg", dir).status, 0);
    const std::string svg = readText(dir + "/picture.svg");
    // The '>' before and the </text> after make this match the complete text: a finding cut at
    // either end would fail.
    EXPECT_NE(svg.find(">" + folder + "/show.qms:1: unknown keyword 'fadeScene'; the line is ignored</text>"),
              std::string::npos);
    // Trailing newlines are skipped, then the last six characters must be the closing tag, which a
    // picture cut short would lack.
    EXPECT_EQ(svg.substr(svg.find_last_not_of('\n') - 5, 6), "</svg>");
}

TEST(H7Timeline, WithoutAnOutputFileItIsAUsageError) {
    const std::string dir = makeDataDirectory("timeline-usage");
    writeText(dir + "/data/errortest.qms", "clearColor 1 0 0 0\n");
    EXPECT_EQ(runH7("timeline", dir).status, 2);
    // Here the arguments are complete but the script does not exist: that is status 1, not the
    // usage error's 2.
    EXPECT_EQ(runH7("timeline missing.qms -o x.svg", dir).status, 1);
}

}  // namespace
