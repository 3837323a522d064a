// h7 check: reports every problem of a scene script as "FILE:LINE: message",
// and every file name that only Windows' way of finding files finds as
// "FILE:LINE: warning: message".
#include "tools/h7/commands.h"
#include "tools/h7/script_checker.h"

#include <cstdio>
#include <vector>

namespace {

// The default script named here is also spelled out in runCheck(), and the exit statuses and
// closing line described here are produced there; they have to change together.
constexpr const char* usage =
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
    "With the default SCRIPT the player's fixed files are checked too: the\n"
    "soundtrack data/1.mp3 must decode, the font sheet data/font.jpg and the light\n"
    "picture data/licht.jpg must be readable JPEG pictures.\n"
    "Exit status 1 when there is a problem; warnings alone leave it 0. A script\n"
    "without problems ends with one line: SCRIPT: N worlds, N images, N events;\n"
    "the show ends at S s.\n";

}  // namespace

// `argv` starts at the command's own arguments, so argv[0] is the script. Findings go to standard
// output in the order the checker stored them.
int runCheck(int argc, char** argv) {
    if (printedHelp(argc, argv, usage)) return exitSuccess;
    if (argc > 1) return usageError("check", "more than one SCRIPT");
    std::vector<Finding> findings;
    ScriptSummary summary;
    const char* script = argc == 1 ? argv[0] : "data/errortest.qms";
    // The player's fixed files are checked only when no argument is given; naming
    // data/errortest.qms explicitly passes false and leaves them out. When the check itself fails,
    // no findings are printed.
    if (!checkScript(script, argc == 0, findings, nullptr, &summary)) return exitInputFailure;
    bool problems = false;
    for (const Finding& finding : findings) {
        std::printf("%s\n", finding.text().c_str());
        // One finding that is not a warning is enough. Two warnings print two lines, then the
        // summary, and succeed; a warning and a problem print two lines and fail without a
        // summary.
        problems = problems || !finding.warning;
    }
    if (problems) return exitInputFailure;
    std::printf("%s: %s\n", script, summary.text().c_str());
    return exitSuccess;
}
