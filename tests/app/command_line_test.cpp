/*
 * Checks how parseCommandLine turns arguments into a request, display choice, folder, size and
 * renderer, or into an error text. Each row of the table at the end becomes one run of the Parses
 * test, which puts a program name before the row's arguments, parses them and compares the result
 * with the row. A new case needs only a new row.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Rows fill these fields by position, so their order must stay; a row that leaves off the last
// three expects 640 by 480 and the renderer flag off.
struct Case {
    std::vector<const char*> arguments;  // after the program's name
    Request request;
    DisplayChoice display;
    const char* directory;
    const char* error;
    int width = 640;
    int height = 480;
    bool openGlEs2 = false;
};

// GoogleTest finds this through the namespace of Case and uses it to show a failing row; the
// quotes make an empty argument visible.
void PrintTo(const Case& c, std::ostream* out) {
    *out << "helix7";
    for (const char* argument : c.arguments) *out << " '" << argument << "'";
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
    const Case& c = GetParam();
    std::vector<const char*> argv{"helix7"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // The count includes the program name, and no null pointer follows the last argument, so the
    // parser must stop at the count.
    const CommandLine parsed = parseCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(parsed.request, c.request);
    EXPECT_EQ(parsed.error, c.error);
    // For help, version and bad usage only the request and error are compared; the display and
    // folder in those rows are fillers.
    if (c.request == Request::play) {
        EXPECT_EQ(parsed.display, c.display);
        EXPECT_EQ(parsed.directory, c.directory);
        EXPECT_EQ(parsed.size.width, c.width);
        EXPECT_EQ(parsed.size.height, c.height);
        EXPECT_EQ(parsed.openGlEs2, c.openGlEs2);
    }
}

constexpr auto play = Request::play;
constexpr auto help = Request::help;
constexpr auto version = Request::version;
constexpr auto bad = Request::badUsage;
constexpr auto ask = DisplayChoice::ask;
constexpr auto window = DisplayChoice::window;
constexpr auto fullscreen = DisplayChoice::fullscreen;
constexpr auto desktop = DisplayChoice::desktop;
constexpr const char* displayConflict = "--window, --fullscreen and --desktop exclude each other";

// The order of arguments matters: --window --help --bogus expects help, but --bogus --help expects
// the unknown option error. A repeated --size or --renderer takes the last value, so 800x600 then
// 1024x768 expects 1024x768. A size without a display option expects window, not ask.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        Case{{}, play, ask, "", ""},
        Case{{"show"}, play, ask, "show", ""},
        Case{{"--window"}, play, window, "", ""},
        Case{{"--fullscreen", "show"}, play, fullscreen, "show", ""},
        Case{{"show", "--window"}, play, window, "show", ""},
        Case{{"--window", "--window"}, play, window, "", ""},
        Case{{"--", "--window"}, play, ask, "--window", ""},
        Case{{"-"}, play, ask, "-", ""},
        Case{{"--help"}, help, ask, "", ""},
        Case{{"-h"}, help, ask, "", ""},
        Case{{"--window", "--help", "--bogus"}, help, ask, "", ""},
        Case{{"--version"}, version, ask, "", ""},
        Case{{"--bogus"}, bad, ask, "", "unknown option '--bogus'"},
        Case{{"--bogus", "--help"}, bad, ask, "", "unknown option '--bogus'"},
        Case{{"-w"}, bad, ask, "", "unknown option '-w'"},
        Case{{"--window=yes"}, bad, ask, "", "unknown option '--window=yes'"},
        Case{{"--window", "--fullscreen"}, bad, ask, "", displayConflict},
        Case{{"--desktop", "show"}, play, desktop, "show", ""},
        Case{{"--desktop", "--window"}, bad, ask, "", displayConflict},
        Case{{"--size", "1920x1080"}, play, window, "", "", 1920, 1080},
        Case{{"--fullscreen", "--size", "800x600", "show"}, play, fullscreen, "show", "", 800, 600},
        Case{{"--size", "800x600", "--size", "1024x768"}, play, window, "", "", 1024, 768},
        Case{{"--size", "800x600", "--desktop"}, bad, ask, "",
             "--size and --desktop exclude each other: the desktop has its own size"},
        Case{{"--size"}, bad, ask, "", "--size needs a value, WIDTHxHEIGHT"},
        Case{{"--size", "big"}, bad, ask, "", "bad size 'big': expected WIDTHxHEIGHT, for example 1920x1080"},
        Case{{"--size", "160x120"}, bad, ask, "", "size 160x120 out of range: from 320x240 to 7680x4320"},
        Case{{"--renderer", "es2", "show"}, play, ask, "show", "", 640, 480, true},
        Case{{"--renderer", "es2", "--renderer", "gl"}, play, ask, "", "", 640, 480, false},
        Case{{"--renderer"}, bad, ask, "", "--renderer needs a value, gl or es2"},
        Case{{"--renderer", "vulkan"}, bad, ask, "", "unknown renderer 'vulkan': gl or es2"},
        Case{{"one", "two"}, bad, ask, "", "more than one folder given: 'two'"},
        Case{{""}, bad, ask, "", "the folder name is empty"}));

}  // namespace
