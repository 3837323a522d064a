// h7 check: reports every problem of a scene script as "FILE:LINE: message",
// and every file name that only Windows' way of finding files finds as
// "FILE:LINE: warning: message".
#include "media/presentation_files.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/common/script_location.h"
#include "tools/h7/check/script_checker.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// States what runCheck() and the checker do, down to the exit status and the closing line, so a
// change in either needs a look here.
constexpr const char* about =
    "usage: h7 check [-C DIR] [SCRIPT]\n"
    "\n"
    "Reads the scene script SCRIPT (default DIR/data/errortest.qms) as the player\n"
    "does and reports every problem as FILE:LINE: message: unknown keywords, lines\n"
    "with fewer values than their keyword needs, indices outside the declared\n"
    "worlds, images and colours, cameras a world lacks, world and image files that\n"
    "are missing or damaged, and events that can never run.\n"
    "\n"
    "DIR is the presentation's folder, where the script's file names start as for\n"
    "the player; the messages name files from there. Without -C it is the folder\n"
    "that holds SCRIPT's data/ folder, or else the current directory. SCRIPT is\n"
    "taken relative to the directory h7 was started in.\n"
    "\n"
    "The player finds files as Windows does: backslashes separate folders and\n"
    "letter case does not matter. Each file name that is found only this way gets\n"
    "a warning with the spelling that exists.\n"
    "For the player's own script, data/errortest.qms, the player's fixed files are\n"
    "checked too: the soundtrack data/1.mp3 must decode, the font sheet\n"
    "data/font.jpg and the light picture data/licht.jpg must be readable JPEG\n"
    "pictures.\n"
    "Exit status 1 when there is a problem; warnings alone leave it 0. A script\n"
    "without problems ends with one line: SCRIPT: N worlds, N images, N events;\n"
    "the show ends at S s.\n";

}  // namespace

// Settles the arguments, moves into the presentation's folder, collects the findings and prints
// them. A folder that cannot be entered, an unreadable script and a script with problems all give
// exitInputFailure; only the messages tell them apart.
int runCheck(int argc, char** argv) {
    const char* directory = nullptr;
    const char* script = nullptr;
    const Option options[] = {text("-C", "DIR", "the presentation's folder (default: see above)", directory)};
    const Command command{
        .name = "check", .about = about, .options = options, .argumentName = "SCRIPT", .argument = &script};
    // A value here means the run ends already, with that status.
    if (const std::optional<int> status = readArguments(command, argc, argv)) return *status;
    // The script is located before the folder changes, because SCRIPT is relative to the directory
    // h7 was started in. After enterDirectory() relative file names start at the presentation's
    // folder.
    const ScriptLocation location = locateScript(directory, script);
    if (!enterDirectory(location.folder)) return exitInputFailure;
    std::vector<Finding> findings;
    ScriptSummary summary;
    // False means the script itself could not be read, which checkScript() has already said on
    // standard error. The list of reached files is not needed here, hence the null.
    if (!checkScript(location.script.c_str(), location.playersOwn, findings, nullptr, &summary))
        return exitInputFailure;
    bool problems = false;
    for (const Finding& finding : findings) {
        std::printf("%s\n", finding.text().c_str());
        // One finding that is not a warning is enough: two warnings and a problem fail, two
        // warnings alone go on to the summary line.
        problems = problems || !finding.warning;
    }
    if (problems) return exitInputFailure;
    std::printf("%s: %s\n", location.script.c_str(), summary.text().c_str());
    return exitSuccess;
}
