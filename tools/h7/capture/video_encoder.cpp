#include "tools/h7/capture/video_encoder.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// ffmpeg reads the sound from this descriptor.
constexpr int soundDescriptor = 3;

bool hasSound(const VideoRequest& r) { return r.soundtrack && !r.soundtrack->empty(); }

// The piece of the soundtrack from fromMs to toMs, the track looped as it
// plays under a longer presentation, as raw samples in an unnamed temporary
// file; its descriptor at offset 0, or -1.
int writeSoundPiece(const VideoRequest& r) {
    std::FILE* file = std::tmpfile();
    if (!file) return -1;
    const std::vector<int16_t>& samples = *r.soundtrack;
    const int64_t trackFrames = int64_t(samples.size() / 2);
    const int64_t last = int64_t(r.toMs) * r.soundRate / 1000;
    bool written = true;
    for (int64_t frame = int64_t(r.fromMs) * r.soundRate / 1000; written && frame < last;) {
        const int64_t at = frame % trackFrames;
        const size_t count = size_t(std::min(last - frame, trackFrames - at));
        written = std::fwrite(samples.data() + at * 2, 4, count, file) == count;
        frame += int64_t(count);
    }
    const int descriptor = written && std::fflush(file) == 0 ? dup(fileno(file)) : -1;
    std::fclose(file);
    if (descriptor >= 0 && lseek(descriptor, 0, SEEK_SET) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

std::vector<std::string> ffmpegArguments(const VideoRequest& r) {
    const std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size,
                                     "-framerate", std::to_string(r.framesPerSecond), "-i", "pipe:0"};
    if (hasSound(r)) {
        const char* samples = std::endian::native == std::endian::little ? "s16le" : "s16be";
        args.insert(args.end(), {"-f", samples, "-ar", std::to_string(r.soundRate), "-ac", "2",
                                 "-i", "pipe:" + std::to_string(soundDescriptor),
                                 "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
    }
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast"});
    args.insert(args.end(), {r.lossless ? "-qp" : "-crf", r.lossless ? "0" : "18"});
    args.insert(args.end(), {"-pix_fmt", "yuv420p", "-movflags", "+faststart", r.fileName});
    return args;
}

}  // namespace

bool VideoEncoder::start(const VideoRequest& request) {
    frameBytes = size_t(request.width) * size_t(request.height) * 3;
    const int sound = hasSound(request) ? writeSoundPiece(request) : -1;
    if (hasSound(request) && sound < 0) {
        std::fprintf(stderr, "h7: cannot write the sound for %s: %s\n", request.fileName.c_str(), std::strerror(errno));
        return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        std::fprintf(stderr, "h7: cannot start ffmpeg for %s: %s\n", request.fileName.c_str(), std::strerror(errno));
        if (sound >= 0) close(sound);
        return false;
    }
    const std::vector<std::string> args = ffmpegArguments(request);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // A writer whose reader died gets an error from write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    child = fork();
    if (child == 0) {
        // Out of h7's process group: Ctrl+C at the terminal reaches h7 alone,
        // which stops between frames and then lets ffmpeg finish the file.
        setpgid(0, 0);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (sound >= 0) dup2(sound, soundDescriptor);
        // ffmpeg's own output must not mix with the player's lines on stdout.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "h7: cannot run ffmpeg: %s\n", std::strerror(errno));
        _exit(127);
    }
    close(fds[0]);
    if (sound >= 0) close(sound);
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
