// h7 timeline: a picture of the presentation (tools/h7/timeline/timeline_svg.h) that
// authors read instead of the script.
#include "media/presentation_files.h"
#include "media/soundtrack_file.h"
#include "platform/file_bytes.h"
#include "platform/sound.h"
#include "platform/windows_path.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/common/script_location.h"
#include "tools/h7/timeline/timeline_svg.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr const char* about =
    "usage: h7 timeline [-C DIR] [SCRIPT] -o FILE\n"
    "\n"
    "Draws the scene script SCRIPT (default DIR/data/errortest.qms) as an SVG picture:\n"
    "a time ruler over the waveform of data/1.mp3, one row per kind of event with\n"
    "each event's window as a bar labelled with its values (one-shot events as\n"
    "marks), the declarations beside, and every problem h7 check finds in red.\n"
    "Hovering a bar shows its script line. DIR and SCRIPT are found as for\n"
    "h7 check; FILE is taken relative to the directory h7 was started in.\n"
    "Exit status 1 when the script cannot be read or FILE cannot be written.\n";

// The soundtrack's samples, or nothing when there is none to read.
std::vector<int16_t> soundtrackSamples() {
    // A soundtrack that is missing, empty or cannot be decoded gives an empty vector, not an
    // error, so the command carries on without it.
    std::vector<int16_t> samples;
    const std::string path = platform::resolveWindowsPath(soundtrackFile).path;
    // The limit keeps the size within the int that decodeSound() takes.
    const FileBytes file = readWholeFile(path.c_str(), INT_MAX);
    if (file.empty()) return samples;
    // Whatever a failed decode may have left is dropped, so that a partial waveform is not taken
    // for the whole track.
    if (!platform::decodeSound(file.data(), int(file.size), soundtrackRate, samples))
        samples.clear();
    return samples;
}

}  // namespace

// Reads the arguments, moves to the presentation's folder, then parses and checks the script and
// writes the picture. Problems in the script go into the picture and do not change the exit
// status.
int runTimeline(int argc, char** argv) {
    const char* directory = nullptr;
    const char* scriptArgument = nullptr;
    std::string output;
    const Option options[] = {
        text("-C", "DIR", "the presentation's folder (default: as for h7 check)", directory),
        text("-o", "FILE", "the SVG picture to write", output),
    };
    const Command command{
        .name = "timeline", .about = about, .options = options, .argumentName = "SCRIPT", .argument = &scriptArgument};
    // A status here means the command is already over, and it is returned as it is.
    if (const std::optional<int> status = readArguments(command, argc, argv)) return *status;
    if (output.empty()) return usageError("timeline", "missing -o FILE");
    // Must come before enterDirectory(): started in /work with -C show -o out.svg, the picture
    // goes to /work/out.svg and not into /work/show.
    output = std::filesystem::absolute(output).string();
    const ScriptLocation location = locateScript(directory, scriptArgument);
    if (!enterDirectory(location.folder)) return exitInputFailure;

    const std::string& scriptName = location.script;
    // Messages use the name as given, while the file is opened and the picture labelled with the
    // resolved path.
    const std::string path = platform::resolveWindowsPath(scriptName.c_str()).path;
    const FileBytes scriptBytes = readWholeFile(path.c_str());
    if (!scriptBytes.result.ok()) {
        std::fprintf(stderr, "h7: cannot open scene script %s: %s\n", scriptName.c_str(), scriptBytes.result.detail.c_str());
        return exitInputFailure;
    }
    const ParsedScript script = parseScript(scriptBytes.text());
    TimelinePicture picture;
    picture.scriptName = path;
    // Only a pointer is kept, so `script` has to live until timelineSvg() has returned.
    picture.script = &script;
    // The result is not needed, as the script was already read above. `playersOwn` stands where h7
    // check passes whether its default script is used, which adds the player's fixed files.
    checkScript(scriptName.c_str(), location.playersOwn, picture.findings);
    picture.soundtrack = soundtrackSamples();

    std::FILE* file = std::fopen(output.c_str(), "wb");
    const std::string svg = timelineSvg(picture);
    const bool written = file && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    // The order matters: a file that did not open is never closed, and one that did is closed even
    // after a short write. Closing can fail too, when buffered bytes do not reach the disk.
    if (!file || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "h7: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
        return exitInputFailure;
    }
    return exitSuccess;
}
