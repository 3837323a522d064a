#include "tools/h7/capture/video_encoder.h"

#include "tools/h7/capture/ffmpeg_process.h"
#include "tools/h7/capture/sound_piece.h"
#include "tools/h7/capture/yuv420.h"

#include <cstdio>

namespace {

bool hasSound(const VideoRequest& r) { return r.soundtrack && !r.soundtrack->empty(); }

std::vector<std::string> ffmpegArguments(const VideoRequest& r, const std::string& soundFile) {
    const std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
    std::vector<std::string> args = ffmpegCommand();
    // The frames come converted (yuv420.h), top row first: ffmpeg hands them
    // to x264 as they are, without its scaler.
    args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", size, "-framerate",
                             std::to_string(r.framesPerSecond), "-i", "pipe:0"});
    if (hasSound(r)) addSoundArguments(args, r.soundRate, soundFile);
    // x264's fastest preset: on the sample show it takes half the processor
    // time of "veryfast" per frame, and at CRF 18 its picture is at least as
    // close to the frames drawn (PSNR 49 against 45 dB, SSIM 0.993 against
    // 0.989 at 640 x 480) for about four times the bytes. A capture is the
    // master that publishing encodes again, so bytes are cheap and the
    // processor time, which bounds the capture's speed, is not.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast"});
    args.insert(args.end(), {r.lossless ? "-qp" : "-crf", r.lossless ? "0" : "18"});
    // Says which matrix and range the frames are in, so that players do not
    // take the BT.709 of HD sizes.
    args.insert(args.end(), {"-colorspace", "smpte170m", "-color_range", "tv"});
    if (!r.comment.empty()) args.insert(args.end(), {"-metadata", "comment=" + r.comment});
    args.insert(args.end(), {"-movflags", "+faststart", partialVideoName(r.fileName)});
    return args;
}

}  // namespace

bool VideoEncoder::start(const VideoRequest& request) {
    fileName = request.fileName;
    width = request.width;
    height = request.height;
    frame.resize(yuv420Bytes(width, height));
    std::string failure;
    if (hasSound(request) &&
        !sound.write(*request.soundtrack, request.soundRate, request.fromMs, request.toMs, failure)) {
        std::fprintf(stderr, "h7: cannot write the sound for %s: %s\n", fileName.c_str(), failure.c_str());
        return false;
    }
    started = startFfmpeg(ffmpeg, ffmpegArguments(request, sound.path()), true, fileName);
    return started;
}

bool VideoEncoder::addFrame(const unsigned char* rgba) {
    std::string failure = "ffmpeg is not running";
    if (started) {
        convertToYuv420(rgba, width, height, frame.data());
        if (ffmpeg.writeInput(frame.data(), frame.size(), failure)) return true;
    }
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
