// h7 join: the chunk videos of a capture joined into one, with the sound of
// the whole span encoded once.
#include "media/frame_soundtrack.h"
#include "media/soundtrack_file.h"
#include "app/frame_loop.h"
#include "tools/h7/commands.h"
#include "tools/h7/join/join.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr const char* usage =
    "usage: h7 join [-C DIR] [--from MS] [--to MS] --video FILE CHUNK...\n"
    "\n"
    "Joins the chunk videos of a capture (h7 capture --chunk K --chunk-length S\n"
    "--video CHUNK, given here in the order of K) into FILE: the chunks' pictures\n"
    "are copied as they are, without re-encoding, and the soundtrack of the\n"
    "presentation in DIR is encoded once for the whole span from --from to --to,\n"
    "so there is no gap and no click at a join and both streams start at 0.\n"
    "Give the --from and --to the chunks were captured with; lossless chunks\n"
    "(--lossless) then decode to exactly the frames of one whole capture.\n"
    "\n"
    "options:\n"
    "  -C DIR       the presentation whose soundtrack (DIR/data/1.mp3) is used\n"
    "  --from MS    the start of the captured span (default 0)\n"
    "  --to MS      the end of the captured span (default 186000)\n"
    "  --video FILE the joined video (MP4)\n"
    "\n"
    "Paths are taken relative to the directory h7 was started in.\n"
    "Exit status 1 when a chunk is missing or the video cannot be written.\n";

}  // namespace

int runJoin(int argc, char** argv) {
    if (printedHelp(argc, argv, usage)) return exitSuccess;
    std::string directory = ".";
    JoinRequest request;
    request.toMs = presentationEndMs;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("-", 0) != 0) {
            request.chunkFiles.push_back(std::filesystem::absolute(argument).string());
            continue;
        }
        if (i + 1 == argc) return usageError("join", (argument + ": unknown option or missing value").c_str());
        const char* value = argv[++i];
        int64_t number = 0;
        if (argument == "-C") {
            directory = value;
        } else if (argument == "--from" || argument == "--to") {
            if (!parseNumber(value, 0, maxCaptureTimeMs, number))
                return usageError("join", ("bad value for " + argument + ": " + value).c_str());
            (argument == "--from" ? request.fromMs : request.toMs) = number;
        } else if (argument == "--video") {
            request.outputFile = std::filesystem::absolute(value).string();
        } else {
            return usageError("join", ("unknown option " + argument).c_str());
        }
    }
    if (request.outputFile.empty()) return usageError("join", "--video FILE is missing");
    if (request.chunkFiles.empty()) return usageError("join", "no chunk videos given");
    if (request.fromMs > request.toMs) return usageError("join", "--from is after --to");
    if (!enterDirectory(directory)) return exitInputFailure;
    FrameSoundtrack soundtrack;
    soundtrack.start();
    if (soundtrack.samples().empty()) std::fprintf(stderr, "h7: no soundtrack to play; the video has no sound\n");
    request.soundtrack = &soundtrack.samples();
    request.soundRate = soundtrackRate;
    return joinChunks(request) ? exitSuccess : exitInputFailure;
}
