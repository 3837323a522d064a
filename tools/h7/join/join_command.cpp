// h7 join: the chunk videos of a capture joined into one, with the sound of
// the whole span encoded once.
#include "media/presentation_files.h"
#include "script/authoring.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/join/join.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The paragraph on the checks restates in words what checkChunks tests, and nothing ties the two
// together: a change to the tests needs a change here.
constexpr const char* about =
    "usage: h7 join [-C DIR] [--from TIME] [--to TIME] --video FILE CHUNK...\n"
    "\n"
    "Joins the chunk videos of a capture (h7 capture --chunk K --chunk-length S\n"
    "--video CHUNK, given here in the order of K) into FILE: the chunks' pictures\n"
    "are copied as they are, without re-encoding, and the soundtrack of the\n"
    "presentation in DIR is encoded once for the whole span from --from to --to,\n"
    "so there is no gap and no click at a join and both streams start at 0.\n"
    "Give the --from and --to the chunks were captured with; lossless chunks\n"
    "(--lossless) then decode to exactly the frames of one whole capture.\n"
    "\n"
    "The chunks are checked first, by what each one's video records of its\n"
    "capture and what ffprobe reads in it: each chunk of the span once and in\n"
    "order, captured from the presentation in DIR for the same span, all of the\n"
    "same size, frame rate, codec and chunk length, each holding the frames its\n"
    "span needs. Every chunk that is wrong is named with what is wrong, and\n"
    "nothing is joined.\n";

constexpr const char* after =
    "\n"
    "Paths are taken relative to the directory h7 was started in.\n"
    "Exit status 1 when a chunk is missing or wrong, or the video cannot be written.\n";

}  // namespace

// Everything that depends on the starting folder is settled before enterDirectory, since changing
// folder alters what a relative path means. After that only the presentation's own files are
// looked up relatively.
int runJoin(int argc, char** argv) {
    std::string directory = ".";
    std::string outputFile;
    std::vector<std::string> chunkFiles;
    JoinRequest request;
    request.toMs = -1;  // until read: the end of the show
    const Option options[] = {
        text("-C", "DIR", "the presentation whose soundtrack (DIR/data/1.mp3) is used", directory),
        timeValue("--from", "the start of the captured span (default 0)", maxCaptureTimeMs, request.fromMs),
        timeValue("--to", "the end of the captured span (default: the end of the show)", maxCaptureTimeMs,
                  request.toMs),
        text("--video", "FILE", "the joined video (MP4)", outputFile),
    };
    const Command command{
        .name = "join", .about = about, .options = options, .argumentName = "CHUNK", .arguments = &chunkFiles, .after = after};
    // A value here is the exit status to end with at once; without one, the variables named in the
    // options hold what was read.
    if (const std::optional<int> status = readArguments(command, argc, argv)) return *status;
    // Only a negative end is replaced, so an explicit --to 0 stays 0. The script is reached
    // through `directory` because the process has not yet moved there.
    if (request.toMs < 0) request.toMs = readScriptShowFacts(directory + "/" + scriptFile).endMs;
    if (outputFile.empty()) return usageError("join", "--video FILE is missing");
    if (chunkFiles.empty()) return usageError("join", "no chunk videos given");
    // Equal times pass: both ends belong to the span, so it still holds one instant.
    if (request.fromMs > request.toMs) return usageError("join", "--from is after --to");
    // Started in /work with -C show, "out.mp4" becomes /work/out.mp4; made absolute after the move
    // it would be /work/show/out.mp4. The chunk paths below need the same treatment, and ffmpeg's
    // list then gets paths that hold from any folder.
    request.outputFile = std::filesystem::absolute(outputFile).string();
    for (const std::string& chunk : chunkFiles) request.chunkFiles.push_back(std::filesystem::absolute(chunk).string());
    // Neither failure needs a message here: enterDirectory prints its own, and the join says why
    // before it returns false.
    if (!enterDirectory(directory)) return exitInputFailure;
    return joinWithPresentationSound(request) ? exitSuccess : exitInputFailure;
}
