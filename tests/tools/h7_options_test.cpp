// The option parser of every h7 command: what it takes from a command line,
// what it says to a bad one, and the help text it lays out from the table.
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where read() has its options store what they take. Every default differs from what the tests
// pass in, so a member nobody wrote can be told from a parsed one: count starts at 7, which lies
// within 1 to 9 but is given on no command line here.
struct Values {
    std::string name = "unset";
    const char* output = nullptr;
    int count = 7;
    bool quiet = false;
    const char* argument = nullptr;
};

// An empty status means the command may go on; a set one is the exit status to end with, after
// help or an error.
struct Outcome {
    std::optional<int> status;
    std::string out, err;
};

// Parses `arguments` for a made-up command with each kind of option and one THING. The list holds
// neither program nor command name, so its first entry is the first argument parsed. Parsed values
// land in the caller's `values`; the return holds only the status and what was printed.
Outcome read(std::vector<const char*> arguments, Values& values, bool argumentRequired = false) {
    const Option options[] = {
        text("--name", "TEXT", "a name", values.name),
        text("-o, --output", "FILE", "where it goes", values.output),
        number("--count", "N", "how many,\nfrom 1 to 9", 1, 9, values.count),
        flag("--quiet", "say nothing", values.quiet),
        custom("--even", "N", "an even number",
               [](const char* value, std::string& error) {
                   // A custom option refuses in two ways. "3" returns false with `error` empty and
                   // gets the general "bad value for --even: 3"; "odd" returns false too, but its
                   // own text is printed instead.
                   if (std::string(value) == "odd") error = "odd is not even";
                   return std::string(value) == "2";
               }),
    };
    const Command command{.name = "probe",
                          .about = "usage: h7 probe [THING]\n",
                          .options = options,
                          .argumentName = "THING",
                          .argument = &values.argument,
                          .argumentRequired = argumentRequired};
    // The cast only fits the literals to argv's type; writing through these pointers would be
    // undefined behaviour.
    std::vector<char*> argv;
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    // GoogleTest allows one capture per stream at a time, so both must be ended below before
    // read() runs again.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome outcome;
    outcome.status = readArguments(command, int(argv.size()), argv.data());
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
}

TEST(H7Options, TakesEveryKindOfValueInAnyOrder) {
    Values values;
    // The argument stands between options on purpose, and 9 is the highest count allowed. The
    // value of --even is stored nowhere: that it was taken shows only in the empty status.
    const Outcome outcome =
        read({"--count", "9", "thing", "--quiet", "-o", "a.svg", "--name", "-x", "--even", "2"}, values);
    EXPECT_EQ(outcome.status, std::nullopt) << outcome.err;
    EXPECT_EQ(values.count, 9);
    EXPECT_TRUE(values.quiet);
    EXPECT_STREQ(values.output, "a.svg");
    EXPECT_EQ(values.name, "-x") << "a value is taken as given, even when it looks like an option";
    EXPECT_STREQ(values.argument, "thing");

    // A fresh Values, since the first one already holds count 9 and could not show the default.
    Values other;
    EXPECT_EQ(read({"--output", "b.svg", "-"}, other).status, std::nullopt);
    EXPECT_STREQ(other.output, "b.svg") << "each spelling of an option";
    EXPECT_STREQ(other.argument, "-") << "a lone dash is an argument";
    EXPECT_EQ(other.count, 7) << "what is not given keeps its default";
}

TEST(H7Options, BadCommandLinesSayWhatIsWrongAndExitWithTwo) {
    struct Case {
        std::vector<const char*> arguments;
        bool argumentRequired;
        const char* message;
    };
    // The edges: 10 is one above the range, "2x" starts as a number but must be one to its end,
    // and "" is a value that was given, so the message stops after the colon. --quiet takes no
    // value and does not stand in for the required THING.
    for (const Case& c : std::vector<Case>{
             {{"--bogus"}, false, "unknown option --bogus"},
             {{"--bogus", "1"}, false, "unknown option --bogus"},
             {{"--count"}, false, "--count needs a value"},
             {{"--count", "10"}, false, "bad value for --count: 10"},
             {{"--count", "2x"}, false, "bad value for --count: 2x"},
             {{"--count", ""}, false, "bad value for --count: "},
             {{"--even", "3"}, false, "bad value for --even: 3"},
             {{"--even", "odd"}, false, "odd is not even"},
             {{"a", "b"}, false, "more than one THING"},
             {{"--quiet"}, true, "missing THING"},
         }) {
        Values values;
        const Outcome outcome = read(c.arguments, values, c.argumentRequired);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(outcome.status, exitBadArguments);
        // The whole text is compared, so a second complaint about the same command line would fail
        // too.
        EXPECT_EQ(outcome.err, std::string("h7: ") + c.message + "\nRun \"h7 probe --help\" for usage.\n");
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(H7Options, HelpAnywhereWinsAndIsLaidOutFromTheTable) {
    Values values;
    // -h follows an unknown option and stands where --count expects its value; either would be an
    // error by itself, and help goes before both.
    const Outcome outcome = read({"--bogus", "--count", "-h"}, values);
    EXPECT_EQ(outcome.status, exitSuccess);
    EXPECT_EQ(outcome.err, "");
    // The widest entry, "-o, --output FILE", sets the column: 2 spaces, 17 characters and 2 spaces
    // put every description at column 21. The line break inside the text of --count continues at
    // that same column.
    EXPECT_EQ(outcome.out,
              "usage: h7 probe [THING]\n"
              "\n"
              "options:\n"
              "  --name TEXT        a name\n"
              "  -o, --output FILE  where it goes\n"
              "  --count N          how many,\n"
              "                     from 1 to 9\n"
              "  --quiet            say nothing\n"
              "  --even N           an even number\n");
}

TEST(H7Options, ACommandWithoutAnArgumentRefusesOne) {
    // No options and no argument name: the parser has to cope with an empty table and nowhere to
    // store a word.
    const Command command{.name = "bare", .about = "usage: h7 bare\n"};
    char word[] = "word";
    char* argv[] = {word};
    testing::internal::CaptureStderr();
    EXPECT_EQ(readArguments(command, 1, argv), exitBadArguments);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "h7: unexpected argument word\nRun \"h7 bare --help\" for usage.\n");
}

// Every time an h7 command asks for: milliseconds, seconds with an s, or
// minutes and seconds.
TEST(H7Options, TimesAreReadAsMillisecondsSecondsOrMinutes) {
    struct Case {
        const char* text;
        int64_t ms;  // -1: refused
    };
    // The limit passed below is 186000 ms, so 3:06 (3 * 60 + 6 = 186 s) is the last time taken and
    // 3:07 is refused. A fraction has one to three digits, seconds after a colon stay below 60,
    // and twenty nines exceed 64 bits, so they must be refused and not wrap around.
    const Case cases[] = {
        {"0", 0},           {"90000", 90000},   {"90s", 90000},    {"1.5s", 1500},     {"0.25s", 250},
        {"1:30", 90000},    {"01:05", 65000},   {"1:30.5", 90500}, {"2:00.125", 120125}, {"0:00", 0},
        {"186s", 186000},   {"3:06", 186000},   {"3:07", -1},      {"200001", -1},     {"", -1},
        {"s", -1},          {"1:60", -1},       {"1:5:0", -1},     {":30", -1},        {"1:", -1},
        {"1.2345s", -1},    {"1.s", -1},        {"-5", -1},        {"5ms", -1},        {"1e3", -1},
        {"90 s", -1},       {"1,5s", -1},       {"99999999999999999999", -1},
    };
    for (const Case& c : cases) {
        // -7 is neither a time in the table nor its -1 mark, so finding it afterwards proves that
        // a refused text leaves `ms` untouched.
        int64_t ms = -7;
        EXPECT_EQ(parseTime(c.text, 186000, ms), c.ms >= 0) << c.text;
        EXPECT_EQ(ms, c.ms >= 0 ? c.ms : -7) << c.text;
    }
}

}  // namespace

