// The scene script loader: what each line yields in the timeline and on the
// console, and how bad lines are dropped.
#include "script/loader.h"
#include "script/script_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"
#include "support/world_files.h"
#include "text/console.h"
#include "world/world.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

bool operator==(const TimelineEvent& a, const TimelineEvent& b) {
    return a.done == b.done && a.code == b.code && a.scene == b.scene && a.param1 == b.param1 &&
           a.param2 == b.param2 && a.param3 == b.param3 && a.start == b.start && a.end == b.end &&
           a.value1 == b.value1 && a.value2 == b.value2 && a.value3 == b.value3 && a.value4 == b.value4;
}

// Lets a failed match show the fields by name; without it GoogleTest would print the bytes of the
// struct.
void PrintTo(const TimelineEvent& e, std::ostream* out) {
    *out << "{code " << e.code << ", scene " << e.scene << ", params " << e.param1 << " " << e.param2 << " "
         << e.param3 << ", window " << e.start << " to " << e.end << ", values " << e.value1 << " " << e.value2
         << " " << e.value3 << " " << e.value4 << (e.done ? ", done}" : "}");
}

namespace {

// Two colours, two images and one world, all declared ahead of the lines
// under test; none of the files exists.
const std::string prelude =
    "createColorRGB 0 : 1 2 3\n"
    "createColorRGB 1 : 4 5 6\n"
    "loadImage 0 none0.jpg\n"
    "loadImage 1 none1.jpg\n"
    "createScene 0 none.hw\n";
// The last console line the prelude causes. The tests take what is printed after it, so it must
// change together with the prelude's createScene line.
const std::string preludeEnd = "qmrs loaded world[0]: [none.hw]";

// The loader repeats a dropped line together with its line end, so callers pass the '\n' as part
// of the line.
std::string ignored(const std::string& line) { return "qmrs error: [" + line + "] ignored"; }

// Brings the text to exactly the given length: a shorter one is filled with blanks, a longer one
// would be cut.
std::string padded(std::string text, size_t length) {
    text.resize(length, ' ');
    return text;
}

// One row of the table: script lines and all that they must leave behind. Fields an expected event
// does not name keep their defaults, so the row also demands that the loader left those alone. An
// event written as {} stands for an empty slot.
struct LineCase {
    const char* name;
    std::string lines;                  // after the prelude
    std::vector<TimelineEvent> events;  // the slots the timeline keeps
    std::vector<std::string> printed;   // between the prelude and the count
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// 99 and 51 characters make 150. The reader takes at most 99 at a time, so "drawPicture" begins
// exactly at the second piece and is read as a line of its own.
const std::string longLine = padded("playScene 0 1 2", 99) + padded("drawPicture 0 3 4", 51) + "\n";
// The colour declaration starts at the second piece, so it must be found both when lines are
// counted and when they are read.
const std::string longLineWithColour = padded("playScene 0 1 2", 99) + "createColorRGB 0 : 9 9 9\n";

// Events given only a start last one second: useCamera at 10 ends at 11. Blur layers are held to 0
// to 64 and spectacle counts to 0 to 100, though the console shows the number as written, such as
// 150. Integers follow C's prefixes: 010 is 8 and 0x1F is 31. In "blurScene 08 1 2" the octal
// number ends after the 0, so 8 becomes the start and 1 the end. A camera the world lacks becomes
// camera 0 and keeps the event, while a bad world, image or colour index drops the line.
const LineCase lineCases[] = {
    {"playScene", "playScene 0 30.0 45.5\n", {{.code = 100, .scene = 0, .start = 30.0f, .end = 45.5f}}, {}},
    {"anything may follow a keyword", "playSceneX 0 1 2\n", {{.code = 100, .start = 1.0f, .end = 2.0f}}, {}},
    {"blanks and tabs before a keyword", " \t playScene 0 1 2\n", {{.code = 100, .start = 1, .end = 2}}, {}},
    {"comment", "# playScene 0 1 2\n", {}, {}},
    {"blanks before # make no comment", "  # note\n", {}, {ignored("  # note\n")}},
    {"empty lines", "\n\n", {}, {}},
    {"a one-character line", "x\n", {}, {ignored("x\n")}},
    {"keywords are case-sensitive", "playscene 0 1 2\n", {}, {ignored("playscene 0 1 2\n")}},
    {"camera of a world without cameras", "useCamera 0 2 10\n", {{.code = 200, .start = 10, .end = 11}},
     {"camera does not exist!"}},
    {"cameraLens", "cameraLens 1 2 3 4\n", {{.code = 210, .value1 = 1, .value2 = 2, .value3 = 3, .value4 = 4}}, {}},
    {"resetAnim", "resetAnim 0 7\n", {{.code = 220, .start = 7, .end = 8}}, {}},
    {"clearColor", "clearColor 2 0.25 0.5 0.75\n",
     {{.code = 230, .start = 2, .end = 3, .value1 = 0.25f, .value2 = 0.5f, .value3 = 0.75f}}, {}},
    {"blurScene", "blurScene 3 1 2\n", {{.code = 300, .param1 = 3, .start = 1, .end = 2}}, {}},
    {"blur layers above the limit", "blurScene 2000000000 1 2\n", {{.code = 300, .param1 = 64, .start = 1, .end = 2}},
     {}},
    {"negative blur layers", "blurScene -3 1 2\n", {{.code = 300, .param1 = 0, .start = 1, .end = 2}}, {}},
    {"interlaceScene", "interlaceScene 1 2 : 0.5 0\n", {{.code = 310, .start = 1, .end = 2, .value1 = 0.5f}}, {}},
    {"circleflash", "circleflash 1 2 : -1 3\n", {{.code = 320, .start = 1, .end = 2, .value1 = -1, .value2 = 3}},
     {}},
    {"backgroundSun", "backgroundSun 1 2 : 1 0 : 0.5\n",
     {{.code = 330, .param1 = 1, .param2 = 0, .start = 1, .end = 2, .value1 = 0.5f}}, {}},
    {"interpolateColor", "interpolateColor 1 : 0 1 : 2 4\n",
     {{.code = 340, .param1 = 1, .param2 = 0, .param3 = 1, .start = 2, .end = 4}}, {}},
    {"colorScreen", "colorScreen 1 0.5 2 3\n", {{.code = 350, .param1 = 1, .start = 2, .end = 3, .value1 = 0.5f}},
     {}},
    {"drawFullscreenPicture", "drawFullscreenPicture 1 2 3\n", {{.code = 400, .param1 = 1, .start = 2, .end = 3}},
     {}},
    {"drawPicture", "drawPicture 0 2 3\n", {{.code = 410, .param1 = 0, .start = 2, .end = 3}}, {}},
    {"resetCircleSpekakel", "resetCircleSpekakel 5 1 2 3\n",
     {{.code = 500, .start = 5, .end = 6, .value1 = 1, .value2 = 2, .value3 = 3}},
     {"resetcircvlespektakel: 1.000000 2.000000 3.000000"}},
    {"drawCircleSpektakel", "drawCircleSpektakel 1 2 50 1 0.5\n",
     {{.code = 550, .param1 = 50, .param2 = 1, .start = 1, .end = 2, .value1 = 0.5f}},
     {"drawcircvlespektakel: 1.000000 2.000000 50 1 0.500000"}},
    {"resetLineSpekakel", "resetLineSpekakel 5 -1 0 0.5\n",
     {{.code = 560, .start = 5, .end = 6, .value1 = -1, .value2 = 0, .value3 = 0.5f}},
     {"resetLinespektakel: -1.000000 0.000000 0.500000"}},
    {"spectacle counts above 100", "drawLineSpektakel 1 2 150 0 1\n",
     {{.code = 570, .param1 = 100, .param2 = 0, .start = 1, .end = 2, .value1 = 1}},
     {"drawLinespektakel: 1.000000 2.000000 150 0 1.000000"}},
    {"negative spectacle counts", "drawLineSpektakel 1 2 -5 0 1\n",
     {{.code = 570, .param1 = 0, .start = 1, .end = 2, .value1 = 1}},
     {"drawLinespektakel: 1.000000 2.000000 -5 0 1.000000"}},
    {"configureTag takes an empty slot", "configureTag 0 12 : 1 0 0\nplayScene 0 1 2\n",
     {{}, {.code = 100, .start = 1, .end = 2}}, {"bjkshj"}},
    {"octal integer", "blurScene 010 1 2\n", {{.code = 300, .param1 = 8, .start = 1, .end = 2}}, {}},
    {"hexadecimal integer", "blurScene 0x1F 1 2\n", {{.code = 300, .param1 = 31, .start = 1, .end = 2}}, {}},
    {"an octal integer ends before 8", "blurScene 08 1 2\n", {{.code = 300, .param1 = 0, .start = 8, .end = 1}},
     {}},
    {"events keep their file order", "playScene 0 5 6\nplayScene 0 1 2\n",
     {{.code = 100, .start = 5, .end = 6}, {.code = 100, .start = 1, .end = 2}}, {}},
    {"a 150-character line is two lines", longLine,
     {{.code = 100, .start = 1, .end = 2}, {.code = 410, .start = 3, .end = 4}}, {}},
    {"both passes see the second piece", longLineWithColour, {{.code = 100, .start = 1, .end = 2}},
     {"qmrs scriptColors[0] 9 9 9"}},
    {"authoring lines take no slot and print nothing",
     "endShow 10\ntempo 120 3\nmarker 2 drop\n  marker 3 indented\nplayScene 0 1 2\n",
     {{.code = 100, .start = 1, .end = 2}}, {}},
    // Lines that cannot be read whole, or that name what does not exist.
    {"a colon that is missing", "interlaceScene 1 2 0.5 0\n", {}, {ignored("interlaceScene 1 2 0.5 0\n")}},
    {"a value that is missing", "playScene 0 1\n", {}, {ignored("playScene 0 1\n")}},
    {"a dropped line takes no slot", "playScene 0 1\nplayScene 0 3 4\n", {{.code = 100, .start = 3, .end = 4}},
     {ignored("playScene 0 1\n")}},
    {"world index past the worlds", "playScene 1 0 1\n", {}, {ignored("playScene 1 0 1\n")}},
    {"negative world index", "resetAnim -1 0\n", {}, {ignored("resetAnim -1 0\n")}},
    {"negative camera", "useCamera 0 -1 3\n", {}, {ignored("useCamera 0 -1 3\n")}},
    {"world index of configureTag", "configureTag 1 5 : 1 1 1\n", {}, {ignored("configureTag 1 5 : 1 1 1\n")}},
    {"image index", "drawPicture 2 0 1\n", {}, {ignored("drawPicture 2 0 1\n")}},
    {"colour index", "interpolateColor 1 : 0 2 : 0 1\n", {}, {ignored("interpolateColor 1 : 0 2 : 0 1\n")}},
    {"colour index of a spectacle", "drawCircleSpektakel 1 2 5 -1 1\n", {},
     {ignored("drawCircleSpektakel 1 2 5 -1 1\n")}},
    {"colour index of the sun", "backgroundSun 1 2 : 0 0x2 : 1\n", {}, {ignored("backgroundSun 1 2 : 0 0x2 : 1\n")}},
};

// Joins the loader fixture to the table rows. GoogleTest builds a new fixture object for each row,
// so the rows do not depend on their order.
class LoadedLine : public ScriptTest, public ::testing::WithParamInterface<LineCase> {};

}  // namespace

TEST_P(LoadedLine, YieldsItsEventsAndConsoleLines) {
    const LineCase& c = GetParam();
    // The prelude goes first so that world 0, images 0 and 1 and colours 0 and 1 exist when the
    // row's lines are checked. Index 2 for an image or colour, or 1 for a world, is therefore the
    // first one out of range.
    load(prelude + c.lines);

    EXPECT_EQ(timeline.worlds.size(), 1u);
    EXPECT_EQ(timeline.images.size(), 2u);
    // Compares number, order and contents, so a row with no expected events demands an empty list.
    EXPECT_THAT(timeline.events, ElementsAreArray(c.events));

    std::vector<std::string> printed;
    for (const std::string& line : c.printed) printed.push_back(stored(line));
    // The closing count is the number of slots, empty ones included: the configureTag row has one
    // empty slot and one event and expects 2.
    printed.push_back("qmrs loaded: " + std::to_string(c.events.size()) + " timesteps");
    // Everything after the prelude must match, so a message too many fails the row as well as a
    // missing one.
    EXPECT_THAT(printedAfter(preludeEnd), ElementsAreArray(printed));
}

INSTANTIATE_TEST_SUITE_P(Lines, LoadedLine, ::testing::ValuesIn(lineCases),
                         [](const auto& info) {
                             // Only letters and digits are kept, as GoogleTest allows no blanks or
                             // punctuation in test names. Two rows whose names differ in nothing
                             // else would clash.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Turns each '\n' into the given line end. The text passed in has LF ends only, so no CR is
// doubled.
std::string withLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string result;
    for (char c : text) result += c == '\n' ? lineEnd : std::string(1, c);
    return result;
}

TEST_F(ScriptTest, AScriptWrittenOnWindowsLoadsAsItsLfTwin) {
    // A byte-order mark after the start is no mark: that line is ignored.
    const std::string lf = prelude + "\n# comment\n  # note\nplayScene 0 1 2\n\xEF\xBB\xBF" "resetAnim 0 1\n\nx\n" +
                           longLine + longLineWithColour + "resetAnim 0 7";
    load(lf);
    // Copied, because each further load fills the same timeline anew.
    const std::vector<TimelineEvent> events = timeline.events;
    const std::vector<std::string> printed = printedAfter();
    // Five slots: one for the first playScene, two for longLine, one for the playScene in
    // longLineWithColour, whose colour takes none, and one for the last resetAnim, which has no
    // line end.
    ASSERT_EQ(events.size(), 5u);
    // Makes sure the LF script really reports the line with the late mark; otherwise the
    // comparisons below could agree on its absence.
    ASSERT_NE(std::find(printed.begin(), printed.end(), stored(ignored("\xEF\xBB\xBF" "resetAnim 0 1\n"))),
              printed.end());

    for (const std::string& variant : {withLineEnds(lf, "\r\n"), withLineEnds(lf, "\r"),
                                       "\xEF\xBB\xBF" + withLineEnds(lf, "\r\n")}) {
        load(variant);
        EXPECT_THAT(timeline.events, ElementsAreArray(events));
        // Dropped lines are repeated on the console with their line end, so this also shows that
        // CR LF and CR have become LF by then.
        EXPECT_THAT(printedAfter(), ElementsAreArray(printed));
    }
}

// The arrays are sized by counting lines before any is carried out. The unknown line and the
// comment add nothing to the count of events.
TEST_F(ScriptTest, CountsAndAllocatesFromTheCountingPass) {
    load("# a comment\n"
         "createScene 0 a.hw\n"
         "createScene 1 b.hw\n"
         "loadMaskedImage 0 a.jpg b.jpg\n"
         "loadImage 1 c.jpg\n"
         "loadImage 2 d.jpg\n"
         "createColorRGB 2 : 255 128 0\n"
         "unknown\n"
         "playScene 1 0 10\n");
    EXPECT_EQ(timeline.worlds.size(), 2u);
    // Masked and plain images share one array: one loadMaskedImage and two loadImage lines make 3.
    EXPECT_EQ(timeline.images.size(), 3u);
    // The size is the number of colour lines and not the highest index plus one, so the single
    // line for colour 2 makes an array of 1.
    EXPECT_EQ(timeline.colors.size(), 1u);
    EXPECT_EQ(timeline.events.size(), 1u);
    // No line here sets the background, so this is the value a load starts with.
    EXPECT_EQ(timeline.background.x, 0.5f);
    EXPECT_EQ(timeline.background.y, 0.5f);
    EXPECT_EQ(timeline.background.z, 0.5f);
    // Mode 3 marks an image declared with a mask, mode 1 a plain one.
    EXPECT_EQ(timeline.images[0].mode, 3);
    EXPECT_EQ(timeline.images[1].mode, 1);
    EXPECT_EQ(timeline.images[0].size, 0.3f);
}

TEST_F(ScriptTest, ColourComponentsAreDividedBy256) {
    // Three colour lines are needed to make index 2 valid; their order in the file does not
    // matter.
    load("createColorRGB 2 : 255 128 0\ncreateColorRGB 0 : 0 0 0\ncreateColorRGB 1 : 0 0 0\n");
    // 255 / 256 is 0.99609375, so full intensity stays just below 1, and 128 / 256 is exactly 0.5.
    EXPECT_EQ(timeline.colors[2].x, 0.99609375f);
    EXPECT_EQ(timeline.colors[2].y, 0.5f);
    EXPECT_EQ(timeline.colors[2].z, 0.0f);
    // The console keeps the line's trailing blank as padding.
    EXPECT_EQ(std::string(console.lines[3].text, 79), padded("qmrs scriptColors[2] 255 128 0 ", 79));
}

// The lines allocate two colours, two images and one world, although none of them can be carried
// out. So 0x10, which is 16, image 2, image -1 and world 1 all fall outside. The playScene line
// still passes, because its world 0 was allocated by the dropped createScene line.
TEST_F(ScriptTest, DeclarationsOutsideTheirArraysAreDropped) {
    load("createColorRGB 0x10 : 1 1 1\n"
         "loadImage 2 a.jpg\n"
         "loadMaskedImage -1 a.jpg b.jpg\n"
         "createScene 1 a.hw\n"
         "createColorRGB 0 : 1 1\n"
         "playScene 0 1 2\n");
    EXPECT_THAT(printedAfter(), ElementsAre(ignored("createColorRGB 0x10 : 1 1 1\n"), ignored("loadImage 2 a.jpg\n"),
                                            ignored("loadMaskedImage -1 a.jpg b.jpg\n"),
                                            ignored("createScene 1 a.hw\n"), ignored("createColorRGB 0 : 1 1\n"),
                                            "qmrs loaded: 1 timesteps"));
    // Declarations were never counted as events, so dropping them costs none.
    ASSERT_EQ(timeline.events.size(), 1u);
    EXPECT_EQ(timeline.events[0].code, 100);
    // The line for colour 0 lacks its third component, and nothing of it is stored: the colour
    // stays black instead of taking the two values that were read.
    EXPECT_EQ(timeline.colors[0].x, 0.0f);
}

TEST_F(ScriptTest, DeclarationsAfterBlanksStayInsideTheirArrays) {
    // Counted as events, read as declarations: a blank-led declaration works
    // only on an element that the unindented lines allocated.
    load("createScene 0 none.hw\n"
         "createColorRGB 0 : 0 0 0\n"
         "  createColorRGB 0 : 255 0 0\n"
         "\tcreateColorRGB 1 : 255 0 0\n"
         " loadImage 0 a.jpg\n"
         " createScene 1 a.hw\n"
         "playScene 0 1 2\n");
    // Only the unindented colour line is counted for the array, so index 1 in the tab-led line is
    // out of range.
    EXPECT_EQ(timeline.colors.size(), 1u);
    // The blank-led line comes second and overwrites the black of the first with 255 / 256.
    EXPECT_EQ(timeline.colors[0].x, 0.99609375f);
    // Five lines are counted as events, the four blank-led ones and playScene. Three are dropped
    // with their slots, which leaves the 2 in the closing line.
    EXPECT_THAT(printedAfter("qmrs loaded world[0]"),
                ElementsAre("qmrs scriptColors[0] 0 0 0", "qmrs scriptColors[0] 255 0 0",
                            ignored("\tcreateColorRGB 1 : 255 0 0\n"), ignored(" loadImage 0 a.jpg\n"),
                            ignored(" createScene 1 a.hw\n"), "qmrs loaded: 2 timesteps"));
    // The one that was read kept its slot, which stays empty after the events.
    ASSERT_EQ(timeline.events.size(), 2u);
    EXPECT_EQ(timeline.events[0].code, 100);
    // Code 0 is that of an empty slot.
    EXPECT_EQ(timeline.events[1].code, 0);
}

TEST_F(ScriptTest, CameraNumbersAreCheckedAgainstTheWorldLoadedSoFar) {
    WorldWriter writer;
    // Two cameras make 0 and 1 the valid numbers, so camera 2 is the first one too high.
    writer.cameraCount(2).newCamera().newCamera();
    const std::string world = saveWorld(writer, "cameras.wld");
    load("useCamera 0 1 1\n"
         "createScene 0 " + world + "\n"
         "useCamera 0 1 2\n"
         "useCamera 0 2 3\n");
    EXPECT_EQ(timeline.worlds[0].cameraCount, 2);
    ASSERT_EQ(timeline.events.size(), 3u);
    // World 0 already passes the index check, since its slot was allocated beforehand, but it has
    // no cameras until its createScene line is carried out. The event is kept with camera 0.
    EXPECT_EQ(timeline.events[0].param1, 0) << "its createScene line comes later";
    EXPECT_EQ(timeline.events[1].param1, 1);
    EXPECT_EQ(timeline.events[2].param1, 0);
    EXPECT_EQ(printedAfter().front(), "camera does not exist!");
    // Only one complaint may follow the loaded world: camera 1 is now accepted, and camera 2 falls
    // back to 0.
    EXPECT_THAT(printedAfter("qmrs loaded world[0]: ["),
                ElementsAre("camera does not exist!", "qmrs loaded: 3 timesteps"));
}

TEST_F(ScriptTest, ImagesKeepTheLastTextureLoadedForThem) {
    const std::string red = writeJpeg("red", 8, 8, [](int, int) { return Rgb{255, 0, 0}; });
    const std::string blue = writeJpeg("blue", 8, 8, [](int, int) { return Rgb{0, 0, 255}; });
    ASSERT_FALSE(red.empty() || blue.empty());
    load("loadImage 0 " + red + "\n" +
         "loadMaskedImage 1 " + red + " " + blue + "\n" +
         "loadImage 0 " + blue + "\n" +
         "loadImage 2 none.jpg\n");
    const std::vector<std::string> printed = printedAfter();
    // Five texture lines, as the masked image prints one for its picture and one for its mask, and
    // the closing count.
    ASSERT_EQ(printed.size(), 6u);
    // The number of the first texture can be had from the console alone, because the later load of
    // image 0 overwrites the field. The 8 is the length of "texture[", and stoi stops at the
    // closing bracket.
    const int first = std::stoi(printed[0].substr(printed[0].find("texture[") + 8));
    EXPECT_GT(first, 0);
    EXPECT_NE(timeline.images[0].texture, first) << "the second load replaces the first";
    EXPECT_GT(timeline.images[0].texture, 0);
    EXPECT_EQ(printed[0], stored("image[0] texture[" + std::to_string(first) + "] loaded : [" + red + "]"));
    EXPECT_EQ(printed[1], stored("image[1] texture[" + std::to_string(timeline.images[1].texture) + "] loaded : [" + red + "]"));
    EXPECT_EQ(printed[2],
              stored("image[1] mask-texture[" + std::to_string(timeline.images[1].maskTexture) + "] loaded : [" + blue + "]"));
    EXPECT_EQ(printed[3], stored("image[0] texture[" + std::to_string(timeline.images[0].texture) + "] loaded : [" + blue + "]"));
    // A picture file that is missing does not drop the line: the image keeps its mode, gets
    // texture 0 and is reported like the others.
    EXPECT_EQ(printed[4], "image[2] texture[0] loaded : [none.jpg]");
    EXPECT_EQ(timeline.images[1].mode, 3);
    // The mask is loaded after its picture and so is expected to have the higher texture number.
    EXPECT_GT(timeline.images[1].maskTexture, timeline.images[1].texture);
    EXPECT_EQ(timeline.images[2].texture, 0);
    EXPECT_EQ(timeline.images[2].mode, 1);
}

TEST_F(ScriptTest, ConfigureTagSetsTheWorldsReveal) {
    load("createScene 0 none.hw\nconfigureTag 0 0x20 : 0.5 0.25 1\n");
    // The step is read as an integer with C's prefixes, so 0x20 is 32.
    EXPECT_EQ(timeline.worlds[0].tagStepMs, 32);
    // These components are stored as written, unlike those of createColorRGB, which are divided by
    // 256.
    EXPECT_EQ(timeline.worlds[0].tagColor.x, 0.5f);
    EXPECT_EQ(timeline.worlds[0].tagColor.y, 0.25f);
    EXPECT_EQ(timeline.worlds[0].tagColor.z, 1.0f);
    // The line acts while loading and yet keeps a slot in the event list.
    EXPECT_EQ(timeline.events.size(), 1u);
}

TEST_F(ScriptTest, AnEmptyScriptHasNoEvents) {
    // Both comments begin in the first column; a blank before the # would make them unknown lines
    // with a message each.
    load("# nothing but comments\n\n#\n");
    EXPECT_TRUE(timeline.worlds.empty() && timeline.images.empty() && timeline.colors.empty() && timeline.events.empty());
    EXPECT_THAT(printedAfter(), ElementsAre("qmrs loaded: 0 timesteps"));
}

// The second load must replace the first and not add to it. The first script leaves a colour
// behind and the second declares none, so a size of 0 shows that the old array is gone.
TEST_F(ScriptTest, CanBeLoadedAgain) {
    load("createColorRGB 0 : 1 1 1\nplayScene 0 1 2\n");
    load("createScene 0 none.hw\nplayScene 0 1 2\nresetAnim 0 1\n");
    EXPECT_EQ(timeline.colors.size(), 0u);
    EXPECT_EQ(timeline.worlds.size(), 1u);
    // World 0 exists in this script, so both of its events are kept, in file order; code 220 is
    // resetAnim.
    EXPECT_EQ(timeline.events.size(), 2u);
    EXPECT_EQ(timeline.events[1].code, 220);
}

// The program's entry ends with status 1 on this result, after closing the
// window (tests/e2e); the loader itself only says why.
TEST_F(ScriptTest, AScriptThatCannotBeReadIsAFailureWithItsReason) {
    struct Case {
        std::string path;
        LoadFailure failure;
        const char* reason;
    };
    // A path that does not exist brings the system's own error text, while a directory does exist
    // and is refused with the loader's own reason.
    const Case cases[] = {{"/nonexistent/errortest.qms", LoadFailure::missing, "No such file or directory"},
                          {testDirectory(), LoadFailure::notRegularFile, "not a regular file"}};
    for (const Case& c : cases) {
        // Each round starts from a script that loads, so that the failure after it has a colour to
        // clear away.
        load("createColorRGB 0 : 1 1 1\nplayScene 0 1 2\n");
        ::testing::internal::CaptureStderr();
        // Called directly and not through the fixture's load, because the result is under test.
        // Capturing starts after the good load, so that stderr holds the failure's output alone.
        const LoadResult result = loadScript(timeline, c.path.c_str());
        EXPECT_EQ(result.failure, c.failure) << c.path;
        EXPECT_EQ(result.file, c.path);
        EXPECT_EQ(result.detail, c.reason);
        // The whole of stderr is compared: one line with the path and the reason, and nothing
        // else.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "helix7: cannot open scene script " + c.path + ": " + c.reason + "\n");
        EXPECT_EQ(timeline.events.size(), 0u) << "nothing of the earlier script is left";
        EXPECT_EQ(timeline.colors.size(), 0u);
    }
}
