#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Case {
    std::vector<const char*> arguments;  // after the program's name
    Request request;
    DisplayChoice display;
    const char* directory;
    const char* error;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << "helix7";
    for (const char* argument : c.arguments) *out << " '" << argument << "'";
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
    const Case& c = GetParam();
    std::vector<const char*> argv{"helix7"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine parsed = parseCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(parsed.request, c.request);
    EXPECT_EQ(parsed.error, c.error);
    if (c.request == Request::play) {
        EXPECT_EQ(parsed.display, c.display);
        EXPECT_EQ(parsed.directory, c.directory);
    }
}

constexpr auto play = Request::play;
constexpr auto help = Request::help;
constexpr auto version = Request::version;
constexpr auto bad = Request::badUsage;
constexpr auto ask = DisplayChoice::ask;
constexpr auto window = DisplayChoice::window;
constexpr auto fullscreen = DisplayChoice::fullscreen;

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
        Case{{"--window", "--fullscreen"}, bad, ask, "", "--window and --fullscreen exclude each other"},
        Case{{"one", "two"}, bad, ask, "", "more than one folder given: 'two'"},
        Case{{""}, bad, ask, "", "the folder name is empty"}));

}  // namespace
