/*
 * Passes frames from the drawing thread to a writer thread through a fixed set of buffers. push()
 * moves a buffer from `free` to `queued`, and writeFrames() moves it back after the output has
 * run, so a slow output ends in push() waiting. One mutex guards both lists, and one condition
 * variable wakes whichever thread waits.
 */
#include "tools/h7/capture/frame_pipeline.h"

#include "media/screenshot.h"

namespace {

// Enough to cover a slow frame of ffmpeg's without holding many large
// frames (an 8K frame is 100 MB).
constexpr int bufferCount = 3;

}  // namespace

FramePipeline::FramePipeline(int width, int height, Output output)
    : width(width), height(height), output(std::move(output)), frames(bufferCount) {
    for (Frame& frame : frames) {
        frame.rgba.resize(size_t(width) * size_t(height) * 4);
        free.push_back(&frame);
    }
    writer = std::thread([this] { writeFrames(); });
}

FramePipeline::~FramePipeline() { finish(); }

bool FramePipeline::push(int64_t timeMs) {
    Frame* frame = nullptr;
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return failed || !free.empty(); });
        if (failed) return false;
        frame = free.front();
        free.pop_front();
    }
    // Read without the lock: the buffer is in neither list now, so the writer cannot touch it.
    readFrameRgbaBottomRowFirst(frame->rgba.data(), width, height);
    frame->timeMs = timeMs;
    std::lock_guard<std::mutex> guard(lock);
    queued.push_back(frame);
    changed.notify_all();
    return true;
}

bool FramePipeline::finish() {
    {
        std::lock_guard<std::mutex> guard(lock);
        closing = true;
        changed.notify_all();
    }
    // The destructor calls this again after an explicit finish(); by then the thread is joined and
    // no longer joinable.
    if (writer.joinable()) writer.join();
    return !failed;
}

void FramePipeline::writeFrames() {
    for (;;) {
        Frame* frame = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [this] { return closing || !queued.empty(); });
            // Closing still lets the queued frames go out, while a failure drops them.
            if (queued.empty() || failed) return;
            frame = queued.front();
            queued.pop_front();
        }
        const bool written = output(frame->rgba.data(), frame->timeMs);
        std::lock_guard<std::mutex> guard(lock);
        failed = failed || !written;
        free.push_back(frame);
        changed.notify_all();
    }
}
