// h7 capture: the presentation rendered offline, frame by frame, exactly as a
// viewer would see it, into PPM pictures and/or a video with its soundtrack.
//
// Every frame from time 0 goes through the player's own start-up, clock and
// frame, the soundtrack's time being the frame's time instead of what a device
// plays (media/frame_soundtrack.h), so the track's ends fall on the same frames
// and the same arguments give the same pixels and lines. Only the frames
// written are drawn; the others are replayed without drawing (app/seek.h),
// which leaves one-shot events, tracks, reveals and pools as drawing them
// would: a capture from any time starts at once, with the frames a capture
// from 0 writes there.
#include "shared/display_options.h"
#include "app/frame_loop.h"
#include "app/seek.h"
#include "app/render_size.h"
#include "app/startup.h"
#include "app/window.h"
#include "media/frame_soundtrack.h"
#include "media/music.h"
#include "media/screenshot.h"
#include "media/soundtrack_file.h"
#include "platform/end_signals.h"
#include "script/timeline.h"
#include "text/console.h"
#include "tools/h7/commands.h"
#include "tools/h7/offscreen.h"
#include "tools/h7/progress_line.h"
#include "tools/h7/video_encoder.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: h7 capture [-C DIR] [--size WxH] [--fps N] [--from MS] [--to MS]\n"
    "                  [--segment K/N] [--at MS[,MS...]] [--frames DIR]\n"
    "                  [--video FILE] [--lossless] [--console FILE]\n"
    "\n"
    "Renders the presentation in DIR (its data/ directory, as the player reads it)\n"
    "offscreen, without a display: frame i is drawn at presentation time\n"
    "floor(i * 1000 / N) ms, from time 0 until the first frame after --to.\n"
    "Frames before --from are replayed without drawing, so any start is quick.\n"
    "\n"
    "options:\n"
    "  -C DIR          work in DIR (default: the current directory)\n"
    "  --size WxH      frame size in pixels, 320x240 to 7680x4320 (default 640x480);\n"
    "                  the 4:3 picture is centred between black bars, so 1920x1080\n"
    "                  gives it 1440 x 1080 between bars of 240; a video needs an\n"
    "                  even width and height\n"
    "  --fps N         frames per second of presentation time, 1 to 1000 (default 60)\n"
    "  --from MS       write no frame before this time (default 0)\n"
    "  --to MS         the last time written (default: the end of the show, the\n"
    "                  script's endShow or 186000; later frames show what the\n"
    "                  player never draws)\n"
    "  --segment K/N   only the K-th of N equal time ranges of --from to --to, for\n"
    "                  capturing in parallel and joining the pieces (see README)\n"
    "  --at MS,...     write only the first frame at or after each time\n"
    "  --frames DIR    write frames as binary PPM, named by time: DIR/0012000.ppm\n"
    "  --video FILE    encode the frames with ffmpeg (H.264, yuv420p, MP4) together\n"
    "                  with the soundtrack, looped as it plays, from --from to --to\n"
    "  --lossless      encode the video losslessly (x264 -qp 0): joined segments\n"
    "                  then decode to exactly the frames of one whole capture\n"
    "  --console FILE  every line printed to the console, one per line\n"
    "\n"
    "Output paths are taken relative to the directory h7 was started in. The music\n"
    "lines go to standard output as in the player: a soundtrack shorter than the\n"
    "capture loops, and its end is told at the frame whose time passes each\n"
    "multiple of its length. Progress goes to standard error.\n"
    "Exit status 1 when the script cannot be opened or an output cannot be written.\n"
    "Ctrl+C, SIGTERM or SIGHUP stops the capture between two frames: what was\n"
    "written until then is complete (the video holds every frame drawn, with the\n"
    "sound of the whole span asked for), and the exit status is 3.\n";

// The frame after the last time must still fit the clock's 32 bits.
constexpr int64_t maxTimeMs = INT32_MAX - 1000;

struct CaptureOptions {
    std::string directory = ".";
    RenderSize size{640, 480};
    int framesPerSecond = 60;
    int64_t fromMs = 0;
    int64_t toMs = -1;  // -1 until known: the end of the show
    int segment = 0;         // --segment K/N, K from 1; 0 for the whole range
    int segmentCount = 0;
    bool lossless = false;
    std::vector<int64_t> at;  // ascending
    std::string framesDirectory;
    std::string videoFile;
    std::string consoleFile;
};

bool parseTimes(const char* text, std::vector<int64_t>& times) {
    std::string list = text;
    size_t begin = 0;
    for (;;) {
        const size_t comma = list.find(',', begin);
        int64_t time = 0;
        if (!parseNumber(list.substr(begin, comma - begin).c_str(), 0, maxTimeMs, time)) return false;
        times.push_back(time);
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    std::sort(times.begin(), times.end());
    return true;
}

// Paths given on the command line mean the directory h7 was started in, also
// after -C has moved the work elsewhere.
std::string fromStartDirectory(const char* path) { return std::filesystem::absolute(path).string(); }

bool parseSegment(const char* text, CaptureOptions& options) {
    const char* slash = std::strchr(text, '/');
    int64_t k = 0, n = 0;
    if (!slash || !parseNumber(slash + 1, 1, 100000, n)) return false;
    if (!parseNumber(std::string(text, slash).c_str(), 1, n, k)) return false;
    options.segment = int(k);
    options.segmentCount = int(n);
    return true;
}

// The K-th of N equal pieces of the times from --from to --to: they share no
// frame and together hold every frame of the whole range, and their sounds
// end where the next piece's begins.
void narrowToSegment(CaptureOptions& options) {
    const int64_t from = options.fromMs;
    const int64_t span = options.toMs - from + 1;
    const int64_t k = options.segment, n = options.segmentCount;
    const int64_t end = from + span * k / n;  // the next piece's start
    options.fromMs = from + span * (k - 1) / n;
    if (k < n) options.toMs = end - 1;
}

int parseOptions(int argc, char** argv, CaptureOptions& options) {
    for (int i = 0; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--lossless") {
            options.lossless = true;
            continue;
        }
        if (i + 1 == argc) return usageError("capture", (option + ": unknown option or missing value").c_str());
        const char* value = argv[++i];
        int64_t number = 0;
        const std::string bad = "bad value for " + option + ": " + value;
        if (option == "-C") {
            options.directory = value;
        } else if (option == "--size") {
            std::string error;
            if (!parseRenderSize(value, options.size, error)) return usageError("capture", error.c_str());
        } else if (option == "--fps") {
            if (!parseNumber(value, 1, maxFramesPerSecond, number)) return usageError("capture", bad.c_str());
            options.framesPerSecond = int(number);
        } else if (option == "--from" || option == "--to") {
            if (!parseNumber(value, 0, maxTimeMs, number)) return usageError("capture", bad.c_str());
            (option == "--from" ? options.fromMs : options.toMs) = number;
        } else if (option == "--segment") {
            if (!parseSegment(value, options)) return usageError("capture", bad.c_str());
        } else if (option == "--at") {
            if (!parseTimes(value, options.at)) return usageError("capture", bad.c_str());
        } else if (option == "--frames") {
            options.framesDirectory = fromStartDirectory(value);
        } else if (option == "--video") {
            options.videoFile = fromStartDirectory(value);
        } else if (option == "--console") {
            options.consoleFile = fromStartDirectory(value);
        } else {
            return usageError("capture", ("unknown option " + option).c_str());
        }
    }
    if (options.toMs >= 0 && options.fromMs > options.toMs) return usageError("capture", "--from is after --to");
    // H.264 in yuv420p keeps colour for 2 x 2 pixels at a time.
    if (!options.videoFile.empty() && (options.size.width % 2 || options.size.height % 2))
        return usageError("capture", "a video needs an even width and height (--size)");
    return exitSuccess;
}

// The range once the show's end is known (the script is loaded).
int settleRange(CaptureOptions& options, int32_t showEndMs) {
    if (options.toMs < 0) options.toMs = showEndMs;
    if (options.fromMs > options.toMs) return usageError("capture", "--from is after --to");
    if (options.segment > 0) narrowToSegment(options);
    return exitSuccess;
}

std::FILE* consoleRecord = nullptr;

void recordConsoleLine(const char* text) {
    std::fputs(text, consoleRecord);
    std::fputc('\n', consoleRecord);
}

// Which of the frames that are drawn go out: those from --from to --to, or
// with --at only the first one at or after each listed time.
class FrameSelection {
public:
    explicit FrameSelection(const CaptureOptions& options) : options(options) {}

    bool selects(int64_t timeMs) {
        const bool selected = wouldSelect(timeMs);
        while (nextAt < options.at.size() && options.at[nextAt] <= timeMs) ++nextAt;
        return selected;
    }

    // What selects would answer, without moving on.
    bool wouldSelect(int64_t timeMs) const {
        const bool due = options.at.empty() || (nextAt < options.at.size() && options.at[nextAt] <= timeMs);
        return due && timeMs >= options.fromMs && timeMs <= options.toMs;
    }

    // With --at, nothing more is written once the last listed time is past.
    bool exhausted() const { return !options.at.empty() && nextAt == options.at.size(); }

private:
    const CaptureOptions& options;
    size_t nextAt = 0;
};

bool writePpm(const std::string& directory, int64_t timeMs, const unsigned char* rgb, int width, int height) {
    char name[32];
    std::snprintf(name, sizeof name, "/%07" PRId64 ".ppm", timeMs);
    const std::string path = directory + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "h7: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    writePpmHeader(file, width, height);
    const size_t size = size_t(width) * size_t(height) * 3;
    const bool written = std::fwrite(rgb, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "h7: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

struct Outputs {
    VideoEncoder video;
    bool videoStarted = false;
};

// Where the video's sound ends: a segment's runs on to where the next one's begins.
int64_t soundEndMs(const CaptureOptions& options) {
    return options.segment > 0 && options.segment < options.segmentCount ? options.toMs + 1 : options.toMs;
}

bool openOutputs(const CaptureOptions& options, const FrameSoundtrack& soundtrack, Outputs& outputs) {
    if (!options.framesDirectory.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.framesDirectory, error);
        if (error) {
            std::fprintf(stderr, "h7: cannot create %s: %s\n", options.framesDirectory.c_str(),
                         error.message().c_str());
            return false;
        }
    }
    if (!options.videoFile.empty()) {
        const VideoRequest request{options.videoFile, displayOptions.width, displayOptions.height,
                                   options.framesPerSecond, &soundtrack.samples(), soundtrackRate,
                                   int(options.fromMs), int(soundEndMs(options)), options.lossless};
        if (soundtrack.samples().empty()) std::fprintf(stderr, "h7: no soundtrack to play; the video has no sound\n");
        if (!outputs.video.start(request)) return false;
        outputs.videoStarted = true;
    }
    return true;
}

enum class CaptureEnd { done, stopped, writeFailed };

// Goes through the frames from 0, draws and writes the selected ones and
// replays the others, until the last time or an end signal.
CaptureEnd captureFrames(const CaptureOptions& options, FrameSoundtrack& soundtrack, Outputs& outputs) {
    const int width = displayOptions.width;
    const int height = displayOptions.height;
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    FrameSelection selection(options);
    ProgressLine progress(options.toMs, options.framesPerSecond);
    int64_t frame = 0;
    int64_t timeMs = 0;
    for (;; ++frame) {
        if (platform::endSignalReceived()) {
            progress.finish(frame, timeMs);
            std::fprintf(stderr, "h7: capture stopped by a signal after %" PRId64 " ms\n", timeMs);
            return CaptureEnd::stopped;
        }
        timeMs = frameTimeMs(frame, options.framesPerSecond);
        soundtrack.advanceTo(int32_t(timeMs));
        tickClock();
        // The frame before a written one is drawn too (unseen), so that the
        // written one starts from the OpenGL state a drawn frame hands on.
        const bool selected = selection.selects(timeMs);
        if (!selected && !selection.wouldSelect(frameTimeMs(frame + 1, options.framesPerSecond))) {
            replayFrames(frame, frame + 1, options.framesPerSecond);
        } else if (!selected) {
            drawFrame();
        } else {
            drawFrame();
            readFrame(rgb.data(), width, height);
            const bool toFrames = !options.framesDirectory.empty();
            if (toFrames && !writePpm(options.framesDirectory, timeMs, rgb.data(), width, height))
                return CaptureEnd::writeFailed;
            if (outputs.videoStarted && !outputs.video.addFrame(rgb.data())) {
                std::fprintf(stderr, "h7: ffmpeg stopped taking frames for %s\n", options.videoFile.c_str());
                return CaptureEnd::writeFailed;
            }
        }
        progress.update(frame + 1, timeMs);
        if (timeMs > options.toMs) break;
        // Past the last listed time nothing is written; only a console record
        // still wants the rest of the run.
        if (selection.exhausted() && options.consoleFile.empty()) break;
    }
    progress.finish(frame + 1, timeMs);
    return CaptureEnd::done;
}

// The player ends the run at the show's end; frames past that are no part of
// the show, so the capture says where it stopped or that it went beyond.
void tellShowEnd(const CaptureOptions& options, int32_t showEndMs) {
    if (options.toMs > showEndMs)
        std::fprintf(stderr, "h7: --to %" PRId64 " is past the end of the show at %d ms; the later frames are "
                     "never shown by the player\n", options.toMs, showEndMs);
    else if (options.toMs == showEndMs && options.at.empty())
        std::fprintf(stderr, "h7: stopped at the end of the show, %d ms (--to asks for more)\n", showEndMs);
}

}  // namespace

int runCapture(int argc, char** argv) {
    if (printedHelp(argc, argv, usage)) return exitSuccess;
    CaptureOptions options;
    if (int status = parseOptions(argc, argv, options); status != exitSuccess) return status;

    if (!options.consoleFile.empty()) {
        consoleRecord = std::fopen(options.consoleFile.c_str(), "w");
        if (!consoleRecord) {
            std::fprintf(stderr, "h7: cannot write %s: %s\n", options.consoleFile.c_str(), std::strerror(errno));
            return exitInputFailure;
        }
        console.printListener = recordConsoleLine;
    }
    if (!enterDirectory(options.directory)) return exitInputFailure;
    // Before SDL starts, which would otherwise take SIGINT and SIGTERM itself.
    platform::catchEndSignals();
    displayOptions.width = options.size.width;
    displayOptions.height = options.size.height;
    if (!openOffscreenContext()) return exitInputFailure;
    if (!loadPresentation()) {
        closeWindow();
        return exitInputFailure;
    }
    if (int status = settleRange(options, timeline.show.endMs); status != exitSuccess) {
        closeWindow();
        return status;
    }
    FrameSoundtrack soundtrack;
    soundtrack.start();

    Outputs outputs;
    const CaptureEnd end =
        openOutputs(options, soundtrack, outputs) ? captureFrames(options, soundtrack, outputs) : CaptureEnd::writeFailed;
    bool written = end != CaptureEnd::writeFailed;
    if (end == CaptureEnd::done) tellShowEnd(options, timeline.show.endMs);
    if (outputs.videoStarted && !outputs.video.finish()) {
        std::fprintf(stderr, "h7: ffmpeg could not write %s\n", options.videoFile.c_str());
        written = false;
    }
    if (consoleRecord && std::fclose(consoleRecord) != 0) {
        std::fprintf(stderr, "h7: cannot write %s: %s\n", options.consoleFile.c_str(), std::strerror(errno));
        written = false;
    }
    console.printListener = nullptr;
    closeWindow();
    if (!written) return exitInputFailure;
    return end == CaptureEnd::stopped ? exitStopped : exitSuccess;
}
