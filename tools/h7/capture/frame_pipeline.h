// The capture's read-back overlapped with its drawing and encoding: the frame
// just drawn is read into a free buffer, and a thread of its own hands the
// buffers, in order, to the outputs (PPM files, ffmpeg's pipe) while the next
// frames are drawn. Writing a frame into ffmpeg's pipe waits for ffmpeg to
// take it; on that thread the wait no longer holds up the drawing.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class FramePipeline {
public:
    // Takes one frame, `width` x `height` x 4 bytes of RGBA with the bottom
    // row first (the fourth byte is not the picture's), and the time it was
    // drawn at; false after saying on standard error what could not be written.
    using Output = std::function<bool(const unsigned char* rgba, int64_t timeMs)>;

    FramePipeline(int width, int height, Output output);
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;
    ~FramePipeline();  // finishes

    // Reads the frame in OpenGL's read buffer (waiting for a free buffer
    // while the outputs are behind); false once an output has failed.
    bool push(int64_t timeMs);
    // Waits until every frame pushed has gone out; false when any output failed.
    bool finish();

private:
    struct Frame {
        std::vector<unsigned char> rgba;
        int64_t timeMs = 0;
    };
    void writeFrames();

    int width;
    int height;
    Output output;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Frame> frames;     // every buffer, allocated once
    std::deque<Frame*> free;       // ready to be read into
    std::deque<Frame*> queued;     // read, waiting for the outputs
    bool closing = false;
    bool failed = false;
    std::thread writer;
};
