/*
 * Reads a command line against a command's table and prints help from the same table.
 * readArguments walks argv once, handing dashed words to takeOption and the others to the
 * command's free argument or list. Each option's own `take` function converts its value and writes
 * straight into the caller's variable, so those variables must outlive the table, and options read
 * before a bad one have already taken effect. Every rejected argument ends in usageError, whose
 * status the command returns.
 */
#include "tools/h7/common/options.h"

#include "tools/h7/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

namespace {

bool isHelp(const char* argument) { return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0; }

// Whether `argument` is one of the spellings in `names` ("-o, --output").
bool spells(const char* names, const std::string& argument) {
    // Whole spellings are compared, so "--out" does not match "--output". For "-o, --output" (12
    // characters) the pieces begin at 0 and 4; the last comma is then taken as 12, begin becomes
    // 14 and the loop ends.
    const std::string list = names;
    for (size_t begin = 0; begin <= list.size();) {
        const size_t comma = std::min(list.find(", ", begin), list.size());
        if (list.compare(begin, comma - begin, argument) == 0) return true;
        begin = comma + 2;
    }
    return false;
}

// The first match in table order wins. The pointer goes into the command's own options, so it is
// valid as long as they are.
const Option* findOption(const Command& command, const std::string& argument) {
    for (const Option& option : command.options)
        if (spells(option.name, argument)) return &option;
    return nullptr;
}

std::string label(const Option& option) {
    return option.valueName ? std::string(option.name) + " " + option.valueName : option.name;
}

// "  LABEL  help", the help's lines one under the other from `column`.
std::string helpRow(const std::string& rowLabel, const char* help, size_t column) {
    // The label sits only in the first prefix. Once cleared, the prefix is padded from empty,
    // which indents the later help lines to the same column. `column` must exceed the label's
    // width plus two, or resize would cut the label.
    std::string rows, prefix = "  " + rowLabel, line;
    std::istringstream lines(help);
    while (std::getline(lines, line)) {
        prefix.resize(column, ' ');
        rows += prefix + line + "\n";
        prefix.clear();
    }
    return rows;
}

// Reads one option at argv[i], moving i past its value; the exit status
// when it cannot be taken.
std::optional<int> takeOption(const Command& command, int argc, char** argv, int& i) {
    const std::string argument = argv[i];
    const Option* option = findOption(command, argument);
    // The whole word must be a spelling, so a value joined on as in "--fps=30" is unknown; it has
    // to be the next word.
    if (!option) return usageError(command.name, ("unknown option " + argument).c_str());
    const char* value = nullptr;
    if (option->valueName) {
        if (i + 1 == argc) return usageError(command.name, (argument + " needs a value").c_str());
        // The next word is taken even if it starts with a dash, so negative numbers can be values.
        // Moving i here keeps readArguments from reading the value again as an argument.
        value = argv[++i];
    }
    std::string error;
    if (option->take(value, error)) return std::nullopt;
    if (error.empty()) error = "bad value for " + argument + ": " + value;
    return usageError(command.name, error.c_str());
}

// The limit on length is what keeps digitsValue and the multiplications after it within 64 bits.
bool isDigits(std::string_view text, size_t most) {
    return !text.empty() && text.size() <= most &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int64_t digitsValue(std::string_view digits) {
    int64_t value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// "SECONDS[.FFF]" in milliseconds; -1 when it is not that.
int64_t secondsMs(std::string_view text, size_t mostWholeDigits) {
    // Without a dot, `dot` is npos and `whole` is the entire text. Digits are needed on both sides
    // of a dot, so ".5" and "1." are refused.
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    if (!isDigits(whole, mostWholeDigits)) return -1;
    int64_t fraction = 0;
    if (dot != std::string_view::npos) {
        const std::string_view decimals = text.substr(dot + 1);
        if (!isDigits(decimals, 3)) return -1;
        fraction = digitsValue(decimals);
        // Scales to thousandths: "5" becomes 500 and "25" becomes 250, while "250" stays.
        for (size_t i = decimals.size(); i < 3; ++i) fraction *= 10;
    }
    return digitsValue(whole) * 1000 + fraction;
}

}  // namespace

Option flag(const char* name, const char* help, bool& target) {
    return custom(name, nullptr, help, [&target](const char*, std::string&) {
        target = true;
        return true;
    });
}

Option custom(const char* name, const char* valueName, const char* help,
              std::function<bool(const char* value, std::string& error)> read) {
    return {name, valueName, help, std::move(read)};
}

std::optional<int> readArguments(const Command& command, int argc, char** argv) {
    // Help is looked for before anything is read, so it wins over errors elsewhere on the line and
    // no target is changed.
    if (std::any_of(argv, argv + argc, isHelp)) {
        std::fputs(helpText(command).c_str(), stdout);
        return exitSuccess;
    }
    bool argumentGiven = false;
    for (int i = 0; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" counts as a free argument, not an option.
        if (argument[0] == '-' && argument[1] != '\0') {
            // Tests whether a status is present, not its value; an empty optional means the option
            // was taken.
            if (const std::optional<int> status = takeOption(command, argc, argv, i)) return status;
        } else if (command.arguments) {
            command.arguments->push_back(argument);
            argumentGiven = true;
        } else if (!command.argument) {
            return usageError(command.name, (std::string("unexpected argument ") + argument).c_str());
        } else if (argumentGiven) {
            return usageError(command.name, (std::string("more than one ") + command.argumentName).c_str());
        } else {
            *command.argument = argument;
            argumentGiven = true;
        }
    }
    if (command.argumentRequired && !argumentGiven)
        return usageError(command.name, (std::string("missing ") + command.argumentName).c_str());
    return std::nullopt;
}

std::string helpText(const Command& command) {
    size_t widest = 0;
    for (const Option& option : command.options) widest = std::max(widest, label(option).size());
    for (const KeyHelp& key : command.keys) widest = std::max(widest, std::strlen(key.keys));
    // Two spaces before the widest label and two after: for "-o, --output FILE", 17 wide, help
    // starts at column 21. Options and keys share it.
    const size_t column = 2 + widest + 2;
    std::string help = command.about;
    if (!command.options.empty()) help += "\noptions:\n";
    for (const Option& option : command.options) help += helpRow(label(option), option.help, column);
    if (!command.keys.empty()) help += "\nkeys:\n";
    for (const KeyHelp& key : command.keys) help += helpRow(key.keys, key.help, column);
    return help + command.after;
}

int usageError(const char* command, const char* message) {
    std::fprintf(stderr, "h7: %s\nRun \"h7 %s --help\" for usage.\n", message, command);
    return exitBadArguments;
}

bool parseNumber(const char* text, int64_t low, int64_t high, int64_t& value) {
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno || end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool parseTime(const char* text, int64_t high, int64_t& ms) {
    const std::string_view time = text;
    int64_t parsed = -1;
    if (const size_t colon = time.find(':'); colon != std::string_view::npos) {
        const std::string_view minutes = time.substr(0, colon), seconds = time.substr(colon + 1);
        const int64_t secondsPart = secondsMs(seconds, 2);
        // Seconds after a colon must stay below a minute: "1:30.250" gives 60000 + 30250 = 90250,
        // but "1:75" is refused.
        if (isDigits(minutes, 9) && secondsPart >= 0 && secondsPart < 60000)
            parsed = digitsValue(minutes) * 60000 + secondsPart;
    } else if (!time.empty() && time.back() == 's') {
        parsed = secondsMs(time.substr(0, time.size() - 1), 12);
    } else if (isDigits(time, 15)) {
        // Plain digits are milliseconds, so "90" is 90 ms and "1.5" without its s is refused.
        parsed = digitsValue(time);
    }
    if (parsed < 0 || parsed > high) return false;
    ms = parsed;
    return true;
}
