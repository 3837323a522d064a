#include "tools/h7/capture/video_encoder.h"

#include "tools/h7/capture/ffmpeg_process.h"
#include "tools/h7/capture/sound_piece.h"

#include <cstdio>

namespace {

bool hasSound(const VideoRequest& r) { return r.soundtrack && !r.soundtrack->empty(); }

std::vector<std::string> ffmpegArguments(const VideoRequest& r, const std::string& soundFile) {
    const std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
    std::vector<std::string> args = ffmpegCommand();
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-framerate",
                             std::to_string(r.framesPerSecond), "-i", "pipe:0"});
    if (hasSound(r)) addSoundArguments(args, r.soundRate, soundFile);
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
    args.insert(args.end(), {"-pix_fmt", "yuv420p", "-movflags", "+faststart", partialVideoName(r.fileName)});
    return args;
}

}  // namespace

bool VideoEncoder::start(const VideoRequest& request) {
    fileName = request.fileName;
    frameBytes = size_t(request.width) * size_t(request.height) * 3;
    std::string failure;
    if (hasSound(request) &&
        !sound.write(*request.soundtrack, request.soundRate, request.fromMs, request.toMs, failure)) {
        std::fprintf(stderr, "h7: cannot write the sound for %s: %s\n", fileName.c_str(), failure.c_str());
        return false;
    }
    started = startFfmpeg(ffmpeg, ffmpegArguments(request, sound.path()), true, fileName);
    return started;
}

bool VideoEncoder::addFrame(const unsigned char* rgb) {
    std::string failure;
    if (started && ffmpeg.writeInput(rgb, frameBytes, failure)) return true;
    std::fprintf(stderr, "h7: ffmpeg stopped taking frames for %s: %s\n", fileName.c_str(), failure.c_str());
    framesLost = true;
    return false;
}

bool VideoEncoder::finish(bool keep) {
    if (!started) return false;
    started = false;
    return finishVideo(ffmpeg, keep && !framesLost, fileName);
}

VideoEncoder::~VideoEncoder() {
    if (started) finish(false);
}
