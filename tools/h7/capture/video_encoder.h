// A video encoder fed frame by frame: ffmpeg in a child process reads raw
// YUV frames (yuv420.h) from a pipe and writes H.264 (yuv420p) in MP4, with a
// piece of the decoded soundtrack as its audio stream (none for a chunk,
// whose sound the join encodes once for the whole span).
#pragma once
#include "platform/process.h"
#include "tools/h7/capture/sound_piece.h"

#include <cstdint>
#include <string>
#include <vector>

struct VideoRequest {
    std::string fileName;
    int width = 0;
    int height = 0;
    int framesPerSecond = 0;
    // Interleaved 16-bit stereo at soundRate, played in a loop from time 0 as
    // under the presentation; null or empty: a video without sound.
    const std::vector<int16_t>* soundtrack = nullptr;
    int soundRate = 0;
    int fromMs = 0;  // the piece of the looped soundtrack to use
    int toMs = 0;
    // Exact YUV (x264 at quantiser 0): pieces encoded apart decode to the
    // frames of one encoding, which lossy encoding does not promise.
    bool lossless = false;
    std::string comment;  // the video's comment, when not empty
};

class VideoEncoder {
public:
    VideoEncoder() = default;
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;
    ~VideoEncoder();

    // Starts ffmpeg; false with a message on standard error when it cannot run.
    // The video keeps its name only once finish() succeeds: before, and after
    // a failure, no file of that name is written.
    bool start(const VideoRequest& request);
    // One frame of width x height x 4 bytes of RGBA, bottom row first, as
    // OpenGL reads it (the fourth byte is ignored).
    bool addFrame(const unsigned char* rgba);
    // Ends the stream and waits for ffmpeg; the video is kept when `keep`
    // and every frame reached ffmpeg. False when no video was written (after
    // a message when ffmpeg failed).
    bool finish(bool keep);

private:
    platform::Process ffmpeg;
    SoundPiece sound;
    std::string fileName;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> frame;  // the frame being written, converted
    bool started = false;
    bool framesLost = false;
};
