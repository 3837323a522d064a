#include "tools/h7/capture/video_encoder.h"

#include "tools/h7/capture/ffmpeg_process.h"
#include "tools/h7/capture/sound_piece.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool hasSound(const VideoRequest& r) { return r.soundtrack && !r.soundtrack->empty(); }

std::vector<std::string> ffmpegArguments(const VideoRequest& r) {
    const std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size,
                                     "-framerate", std::to_string(r.framesPerSecond), "-i", "pipe:0"};
    if (hasSound(r)) addSoundArguments(args, r.soundRate);
    // The frames come as OpenGL reads them, bottom row first: vflip only
    // turns the rows' order around in the scaler's view, without a copy.
    // x264's fastest preset: on the sample show it takes half the processor
    // time of "veryfast" per frame, and at CRF 18 its picture is at least as
    // close to the frames drawn (PSNR 49 against 45 dB, SSIM 0.993 against
    // 0.989 at 640 x 480) for about four times the bytes. A capture is the
    // master that publishing encodes again, so bytes are cheap and the
    // processor time, which bounds the capture's speed, is not.
    args.insert(args.end(), {"-vf", "vflip", "-c:v", "libx264", "-preset", "ultrafast"});
    args.insert(args.end(), {r.lossless ? "-qp" : "-crf", r.lossless ? "0" : "18"});
    args.insert(args.end(), {"-pix_fmt", "yuv420p", "-movflags", "+faststart", r.fileName});
    return args;
}

}  // namespace

bool VideoEncoder::start(const VideoRequest& request) {
    frameBytes = size_t(request.width) * size_t(request.height) * 3;
    const int sound = hasSound(request) ? writeSoundPiece(*request.soundtrack, request.soundRate, request.fromMs,
                                                          request.toMs)
                                        : -1;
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
    // The child must not inherit the writing end, or it never sees the end of its input.
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    child = startFfmpeg(ffmpegArguments(request), fds[0], sound, request.fileName);
    close(fds[0]);
    if (sound >= 0) close(sound);
    if (child < 0) {
        close(fds[1]);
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
    const bool succeeded = ffmpegSucceeded(child);
    child = -1;
    return written && succeeded;
}

VideoEncoder::~VideoEncoder() {
    if (pipe) finish();
}
