/*
 * Encodes a video by piping raw RGB frames into an ffmpeg child process. start launches the child,
 * addFrame writes one whole frame to its standard input, and finish closes the pipe, waits for the
 * child and reports whether it succeeded. An encoder still open when destroyed is finished then.
 */
#include "tools/h7/video_encoder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// 83456 ms become "83.456" and 5 ms "0.005".
std::string seconds(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
    return text;
}

std::vector<std::string> ffmpegArguments(const VideoRequest& r) {
    const std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size,
                                     "-framerate", std::to_string(r.framesPerSecond), "-i", "pipe:0"};
    if (!r.soundtrack.empty()) {
        // Input seeking: the audio starts at --from and ends at --to.
        args.insert(args.end(), {"-ss", seconds(r.fromMs), "-to", seconds(r.toMs), "-i", r.soundtrack,
                                 "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
    }
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
                             "-movflags", "+faststart", r.fileName});
    return args;
}

}  // namespace

bool VideoEncoder::start(const VideoRequest& request) {
    frameBytes = size_t(request.width) * size_t(request.height) * 3;
    int fds[2];
    if (::pipe(fds) != 0) {
        std::fprintf(stderr, "h7: cannot start ffmpeg for %s: %s\n", request.fileName.c_str(), std::strerror(errno));
        return false;
    }
    const std::vector<std::string> args = ffmpegArguments(request);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay unchanged until execvp.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // A writer whose reader died gets an error from write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    child = fork();
    if (child == 0) {
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        // If the child kept this write end, ffmpeg would never see its input end.
        close(fds[1]);
        // ffmpeg's own output must not mix with the player's lines on stdout.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "h7: cannot run ffmpeg: %s\n", std::strerror(errno));
        // Leaves without flushing the stdio buffers copied from the parent, which would print
        // their contents twice.
        _exit(127);
    }
    // With the parent's read end closed, a write fails once ffmpeg is gone.
    close(fds[0]);
    if (child < 0) {
        close(fds[1]);
        std::fprintf(stderr, "h7: cannot start ffmpeg for %s: %s\n", request.fileName.c_str(), std::strerror(errno));
        return false;
    }
    pipe = fdopen(fds[1], "wb");
    return pipe != nullptr;
}

bool VideoEncoder::addFrame(const unsigned char* rgb) {
    return pipe && std::fwrite(rgb, 1, frameBytes, pipe) == frameBytes;
}

bool VideoEncoder::finish() {
    if (!pipe) return false;
    // Must come before waitpid: ffmpeg goes on reading until the pipe closes, so waiting first
    // would hang.
    const bool written = std::fclose(pipe) == 0;
    pipe = nullptr;
    int status = 0;
    const bool waited = waitpid(child, &status, 0) == child;
    child = -1;
    return written && waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

VideoEncoder::~VideoEncoder() {
    if (pipe) finish();
}
