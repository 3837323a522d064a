// h7 check: reports every problem of a scene script as "FILE:LINE: message",
// and every file name that only Windows' way of finding files finds as
// "FILE:LINE: warning: message".
#include "media/presentation_files.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/check/script_checker.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr const char* about =
    "usage: h7 check [SCRIPT]\n"
    "\n"
    "Reads the scene script SCRIPT (default data/errortest.qms) as the player does\n"
    "and reports every problem as FILE:LINE: message: unknown keywords, lines with\n"
    "fewer values than their keyword needs, indices outside the declared worlds,\n"
    "images and colours, cameras a world lacks, world and image files that are\n"
    "missing or damaged, and events that can never run. File names in the script\n"
    "are relative to the current directory, as for the player.\n"
    "\n"
    "The player finds files as Windows does: backslashes separate folders and\n"
    "letter case does not matter. Each file name that is found only this way\n"
    "(in the script, in its worlds, and with the default SCRIPT the player's\n"
    "fixed files) gets a warning with the spelling that exists.\n"
    "Exit status 1 when there is a problem; warnings alone leave it 0.\n";

}  // namespace

int runCheck(int argc, char** argv) {
    const char* script = nullptr;
    const Command command{.name = "check", .about = about, .argumentName = "SCRIPT", .argument = &script};
    if (const std::optional<int> status = readArguments(command, argc, argv)) return *status;
    std::vector<Finding> findings;
    if (!checkScript(script ? script : scriptFile, !script, findings)) return exitInputFailure;
    bool problems = false;
    for (const Finding& finding : findings) {
        std::printf("%s\n", finding.text().c_str());
        problems = problems || !finding.warning;
    }
    return problems ? exitInputFailure : exitSuccess;
}
