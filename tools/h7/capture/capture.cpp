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
#include "app/frame_loop.h"
#include "app/render_size.h"
#include "app/renderer_option.h"
#include "app/seek.h"
#include "app/startup.h"
#include "app/window.h"
#include "media/display_options.h"
#include "media/frame_soundtrack.h"
#include "media/music.h"
#include "media/presentation_files.h"
#include "media/screenshot.h"
#include "media/soundtrack_file.h"
#include "platform/end_signals.h"
#include "platform/file_bytes.h"
#include "platform/file_write.h"
#include "script/timeline.h"
#include "text/console.h"
#include "tools/h7/capture/capture_jobs.h"
#include "tools/h7/capture/chunk.h"
#include "tools/h7/capture/frame_pipeline.h"
#include "tools/h7/capture/progress_line.h"
#include "tools/h7/capture/video_encoder.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/offscreen.h"
#include "tools/h7/common/options.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* about =
    "usage: h7 capture [-C DIR] [--size WxH] [--fps N] [--from TIME] [--to TIME]\n"
    "                  [--segment K/N] [--chunk K --chunk-length S] [--jobs N]\n"
    "                  [--at TIME[,TIME...]] [--frames DIR] [--video FILE] [--lossless]\n"
    "                  [--console FILE] [--renderer gl|es2]\n"
    "\n"
    "Renders the presentation in DIR (its data/ directory, as the player reads it)\n"
    "offscreen, without a display: frame i is drawn at presentation time\n"
    "floor(i * 1000 / N) ms, from time 0 until the first frame after --to.\n"
    "Frames before --from are replayed without drawing, so any start is quick.\n";

constexpr const char* after =
    "\n"
    "Output paths are taken relative to the directory h7 was started in. The music\n"
    "lines go to standard output as in the player: a soundtrack shorter than the\n"
    "capture loops, and its end is told at the frame whose time passes each\n"
    "multiple of its length. Progress goes to standard error.\n"
    "Exit status 1 when the script cannot be opened or an output cannot be written.\n"
    "Ctrl+C, SIGTERM or SIGHUP stops the capture between two frames: what was\n"
    "written until then is complete (the video holds every frame drawn, with the\n"
    "sound of the whole span asked for), and the exit status is 3.\n";

struct CaptureOptions {
    std::string directory = ".";
    RenderSize size{640, 480};
    int framesPerSecond = 60;
    int64_t fromMs = 0;
    int64_t toMs = -1;  // -1 until known: the end of the show
    int segment = 0;         // --segment K/N, K from 1; 0 for the whole range
    int segmentCount = 0;
    int chunk = 0;  // --chunk K, K from 1; 0 for no chunk
    int chunkSeconds = 0;
    TimeSpan wholeSpan;  // --from to --to before a chunk narrows them
    int jobs = 0;   // 0: this process captures
    bool lossless = false;
    bool openGlEs2 = false;  // --renderer es2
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
        if (!parseTime(list.substr(begin, comma - begin).c_str(), maxCaptureTimeMs, time)) return false;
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

// --chunk and --jobs against the rest; a chunk narrows the span to its own.
int checkChunkOptions(CaptureOptions& options) {
    if (options.jobs > 0) {
        if (options.videoFile.empty()) return usageError("capture", "--jobs writes a video: --video FILE is missing");
        if (options.chunk > 0 || options.segment > 0 || !options.at.empty() || !options.framesDirectory.empty() ||
            !options.consoleFile.empty())
            return usageError("capture", "--jobs captures the whole span into --video only (no --chunk, --segment, "
                                         "--at, --frames or --console)");
        if (options.chunkSeconds == 0) options.chunkSeconds = 10;
        return exitSuccess;
    }
    if ((options.chunk > 0) != (options.chunkSeconds > 0))
        return usageError("capture", "--chunk K and --chunk-length S go together");
    if (options.chunk == 0) return exitSuccess;
    if (options.segment > 0) return usageError("capture", "--chunk and --segment cannot be combined");
    const TimeSpan whole{options.fromMs, options.toMs};
    options.wholeSpan = whole;
    const int64_t lengthMs = int64_t(options.chunkSeconds) * 1000;
    if (options.chunk > chunkCount(whole, lengthMs)) {
        const std::string message = "there is no chunk " + std::to_string(options.chunk) + ": --from to --to holds " +
                                    std::to_string(chunkCount(whole, lengthMs)) + " chunks of " +
                                    std::to_string(options.chunkSeconds) + " s";
        return usageError("capture", message.c_str());
    }
    const TimeSpan span = chunkSpan(whole, options.chunk, lengthMs);
    options.fromMs = span.fromMs;
    options.toMs = span.toMs;
    return exitSuccess;
}

// A path given on the command line, as fromStartDirectory makes it.
Option path(const char* name, const char* valueName, const char* help, std::string& target) {
    return custom(name, valueName, help, [&target](const char* value, std::string&) {
        target = fromStartDirectory(value);
        return true;
    });
}

std::optional<int> readOptions(int argc, char** argv, CaptureOptions& options) {
    const Option table[] = {
        text("-C", "DIR", "work in DIR (default: the current directory)", options.directory),
        custom("--size", "WxH",
               "frame size in pixels, 320x240 to 7680x4320 (default 640x480);\n"
               "the 4:3 picture is centred between black bars, so 1920x1080\n"
               "gives it 1440 x 1080 between bars of 240; a video needs an\n"
               "even width and height",
               [&](const char* value, std::string& error) { return parseRenderSize(value, options.size, error); }),
        number("--fps", "N", "frames per second of presentation time, 1 to 1000 (default 60)", 1, maxFramesPerSecond,
               options.framesPerSecond),
        timeValue("--from", "write no frame before this time (default 0)", maxCaptureTimeMs, options.fromMs),
        timeValue("--to",
               "the last time written (default: the end of the show, the\n"
               "script's endShow or 186000; later frames show what the\n"
               "player never draws)",
               maxCaptureTimeMs, options.toMs),
        custom("--segment", "K/N",
               "only the K-th of N equal time ranges of --from to --to, for\n"
               "capturing in parallel and joining the pieces (see docs/capture.md)",
               [&](const char* value, std::string&) { return parseSegment(value, options); }),
        number("--chunk", "K",
               "only the K-th (from 1) span of --chunk-length S whole seconds\n"
               "from --from on (the last one ends at --to); its video has\n"
               "no sound: h7 join adds the sound of the whole span once",
               1, 1000000, options.chunk),
        number("--chunk-length", "S", "the length of a chunk in whole seconds", 1, 1000000, options.chunkSeconds),
        number("--jobs", "N",
               "capture in chunks (--chunk-length, default 10 s) with N\n"
               "captures at a time on this machine, each drawing with its\n"
               "share of the cores, and join them into --video; the\n"
               "chunks' lines go to logs beside the video",
               1, 64, options.jobs),
        custom("--at", "TIME,...", "write only the first frame at or after each time",
               [&](const char* value, std::string&) { return parseTimes(value, options.at); }),
        path("--frames", "DIR", "write frames as binary PPM, named by time: DIR/0012000.ppm", options.framesDirectory),
        path("--video", "FILE",
             "encode the frames with ffmpeg (H.264, yuv420p, MP4) together\n"
             "with the soundtrack, looped as it plays, from --from to --to",
             options.videoFile),
        flag("--lossless",
             "encode the video losslessly (x264 -qp 0): joined chunks or\n"
             "segments then decode to exactly the frames of one capture",
             options.lossless),
        path("--console", "FILE", "every line printed to the console, one per line", options.consoleFile),
        custom("--renderer", "R",
               "gl: draw with the system's OpenGL (the default); es2: with\n"
               "the engine's own OpenGL 1.1 on an OpenGL ES 2.0 context",
               [&](const char* value, std::string& error) { return parseRenderer(value, options.openGlEs2, error); }),
    };
    const Command command{.name = "capture", .about = about, .options = table, .after = after};
    if (const std::optional<int> status = readArguments(command, argc, argv)) return status;
    if (options.toMs < 0) options.toMs = readScriptShowFacts(options.directory + "/" + scriptFile).endMs;
    if (options.fromMs > options.toMs) return usageError("capture", "--from is after --to");
    if (options.segment > 0) narrowToSegment(options);
    if (const int status = checkChunkOptions(options); status != exitSuccess) return status;
    // H.264 in yuv420p keeps colour for 2 x 2 pixels at a time.
    if (!options.videoFile.empty() && (options.size.width % 2 || options.size.height % 2))
        return usageError("capture", "a video needs an even width and height (--size)");
    return std::nullopt;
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

// Written whole under a temporary name, so that a failure leaves no part of it.
bool writePpm(const std::string& directory, int64_t timeMs, const unsigned char* rgba, int width, int height) {
    char name[32];
    std::snprintf(name, sizeof name, "/%07" PRId64 ".ppm", timeMs);
    const std::string path = directory + name;
    // The rows come bottom first, as OpenGL reads them; the file starts at the top.
    std::string pixels(size_t(width) * size_t(height) * 3, '\0');
    char* out = pixels.data();
    for (int row = height - 1; row >= 0; --row) {
        const unsigned char* pixel = rgba + size_t(row) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, pixel += 4, out += 3) std::memcpy(out, pixel, 3);
    }
    std::string reason;
    if (platform::writeWholeFile(path.c_str(), {ppmHeader(width, height), pixels}, reason)) return true;
    std::fprintf(stderr, "h7: cannot write %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

struct Outputs {
    VideoEncoder video;
    bool videoStarted = false;
};

// Where the video's sound ends: a segment's runs on to where the next one's begins.
int64_t soundEndMs(const CaptureOptions& options) {
    return options.segment > 0 && options.segment < options.segmentCount ? options.toMs + 1 : options.toMs;
}

// What a chunk's video says of itself, for h7 join's checks.
ChunkRecord chunkRecordOf(const CaptureOptions& options) {
    const int64_t lengthMs = int64_t(options.chunkSeconds) * 1000;
    return {options.chunk, chunkCount(options.wholeSpan, lengthMs), options.wholeSpan, lengthMs,
            options.framesPerSecond, displayOptions.width, displayOptions.height,
            showDigest(readWholeFile(scriptFile).text())};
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
        const bool withSound = options.chunk == 0;
        VideoRequest request{options.videoFile, displayOptions.width, displayOptions.height,
                             options.framesPerSecond, withSound ? &soundtrack.samples() : nullptr, soundtrackRate,
                             int(options.fromMs), int(soundEndMs(options)), options.lossless, ""};
        if (options.chunk > 0) request.comment = chunkRecordText(chunkRecordOf(options));
        if (withSound && soundtrack.samples().empty()) std::fprintf(stderr, "h7: no soundtrack to play; the video has no sound\n");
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
    FramePipeline pipeline(width, height, [&](const unsigned char* rgba, int64_t timeMs) {
        if (!options.framesDirectory.empty() && !writePpm(options.framesDirectory, timeMs, rgba, width, height))
            return false;
        return !outputs.videoStarted || outputs.video.addFrame(rgba);
    });
    FrameSelection selection(options);
    ProgressLine progress(options.toMs, options.framesPerSecond);
    int64_t frame = 0;
    int64_t timeMs = 0;
    for (;; ++frame) {
        if (platform::endSignalReceived()) {
            if (!pipeline.finish()) return CaptureEnd::writeFailed;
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
            if (!pipeline.push(timeMs)) return CaptureEnd::writeFailed;
        }
        progress.update(frame + 1, timeMs);
        if (timeMs > options.toMs) break;
        // Past the last listed time nothing is written; only a console record
        // still wants the rest of the run.
        if (selection.exhausted() && options.consoleFile.empty()) break;
    }
    if (!pipeline.finish()) return CaptureEnd::writeFailed;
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
    CaptureOptions options;
    if (const std::optional<int> status = readOptions(argc, argv, options)) return *status;
    if (options.jobs > 0)
        return runCaptureJobs({options.directory, options.size, options.framesPerSecond,
                               {options.fromMs, options.toMs}, options.chunkSeconds, options.lossless,
                               options.videoFile, options.jobs, options.openGlEs2});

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
    displayOptions.openGlEs2 = options.openGlEs2;
    if (!openOffscreenContext()) return exitInputFailure;
    if (!loadPresentation()) {
        closeWindow();
        return exitInputFailure;
    }
    FrameSoundtrack soundtrack;
    soundtrack.start();

    Outputs outputs;
    const CaptureEnd end =
        openOutputs(options, soundtrack, outputs) ? captureFrames(options, soundtrack, outputs) : CaptureEnd::writeFailed;
    bool written = end != CaptureEnd::writeFailed;
    if (end == CaptureEnd::done) tellShowEnd(options, timeline.show.endMs);
    // A video that lost frames or whose frames' files failed is left out whole.
    if (outputs.videoStarted && !outputs.video.finish(written)) written = false;
    if (consoleRecord && std::fclose(consoleRecord) != 0) {
        std::fprintf(stderr, "h7: cannot write %s: %s\n", options.consoleFile.c_str(), std::strerror(errno));
        written = false;
    }
    console.printListener = nullptr;
    closeWindow();
    if (!written) return exitInputFailure;
    return end == CaptureEnd::stopped ? exitStopped : exitSuccess;
}
