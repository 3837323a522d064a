// The command line of every h7 command, read against one table per command:
// its options (name, value, help), its one free argument, and the help text
// around them. The table makes both the reading and the --help text, so every
// command takes its arguments, reads its numbers and lays out its help alike.
//
//   CaptureOptions o;
//   const Option options[] = {
//       text("-C", "DIR", "work in DIR", o.directory),
//       number("--fps", "N", "frames per second", 1, 1000, o.framesPerSecond),
//       flag("--lossless", "encode the video losslessly", o.lossless),
//   };
//   const Command command{.name = "capture", .about = about, .options = options};
//   if (const std::optional<int> status = readArguments(command, argc, argv)) return *status;
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct Option {
    const char* name;       // as typed: "--fps", or spellings alike: "-o, --output"
    const char* valueName;  // what help calls its value ("N"), nullptr for a flag
    const char* help;       // lines after the first are indented under it
    // Takes the value (nullptr for a flag); false when the value is bad,
    // with `error` set when the option says why itself.
    std::function<bool(const char* value, std::string& error)> take;
};

// A lone word with no value: sets `target`.
Option flag(const char* name, const char* help, bool& target);
// A text value, stored as given (into a std::string or a const char*).
template <class Text>
Option text(const char* name, const char* valueName, const char* help, Text& target);
// A whole decimal number from LOW to HIGH.
template <class Number>
Option number(const char* name, const char* valueName, const char* help, int64_t low, int64_t high, Number& target);
// A time as the author writes it (parseTime), in milliseconds from 0 to HIGH.
template <class Number>
Option timeValue(const char* name, const char* help, int64_t high, Number& target);
// A value read by `read`, which returns false for a bad one (setting
// `error` when "bad value for NAME: VALUE" would not say enough).
Option custom(const char* name, const char* valueName, const char* help,
              std::function<bool(const char* value, std::string& error)> read);

// A line of the help's "keys:" section.
struct KeyHelp {
    const char* keys;
    const char* help;
};

struct Command {
    const char* name;                       // "world import", as in its usage messages
    const char* about;                      // the help before the options
    std::span<const Option> options = {};
    // The one argument that is not an option ("DIR"), which goes into
    // `argument`; nullptr when the command takes none.
    const char* argumentName = nullptr;
    const char** argument = nullptr;
    // Or, for a command that takes a list of them ("CHUNK..."), all of them.
    std::vector<std::string>* arguments = nullptr;
    bool argumentRequired = false;
    std::span<const KeyHelp> keys = {};
    const char* after = "";                 // the help after the options and keys
};

// Reads argv as the command's table says. Returns nothing when the command
// is to run with the values taken; otherwise the exit status to end with:
// exitSuccess after printing the help that "-h" or "--help" asked for,
// exitBadArguments after saying on standard error what is wrong.
std::optional<int> readArguments(const Command& command, int argc, char** argv);

// The --help text of the command.
std::string helpText(const Command& command);

// Prints "h7: MESSAGE" and the hint to --help on standard error; returns
// exitBadArguments.
int usageError(const char* command, const char* message);

// Reads TEXT whole as a decimal integer from LOW to HIGH into VALUE; false
// (VALUE untouched) for anything else.
bool parseNumber(const char* text, int64_t low, int64_t high, int64_t& value);

// Reads TEXT whole as a time into MS: milliseconds ("90000"), seconds with
// an s ("90s", "1.5s") or minutes and seconds ("1:30", "1:30.250"), at most
// three decimals; false (MS untouched) for anything else or beyond HIGH ms.
bool parseTime(const char* text, int64_t high, int64_t& ms);

template <class Number>
Option timeValue(const char* name, const char* help, int64_t high, Number& target) {
    return custom(name, "TIME", help, [high, &target](const char* value, std::string&) {
        int64_t parsed = 0;
        if (!parseTime(value, high, parsed)) return false;
        target = Number(parsed);
        return true;
    });
}

template <class Number>
Option number(const char* name, const char* valueName, const char* help, int64_t low, int64_t high, Number& target) {
    return custom(name, valueName, help, [low, high, &target](const char* value, std::string&) {
        int64_t parsed = 0;
        if (!parseNumber(value, low, high, parsed)) return false;
        target = Number(parsed);
        return true;
    });
}

template <class Text>
Option text(const char* name, const char* valueName, const char* help, Text& target) {
    return custom(name, valueName, help, [&target](const char* value, std::string&) {
        target = value;
        return true;
    });
}
