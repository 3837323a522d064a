// h7 capture --jobs N: the capture cut into chunks that N child captures take
// from a work queue on this machine, then joined into one video.
#pragma once
#include "app/render_size.h"
#include "tools/h7/capture/chunk.h"
#include "tools/h7/capture/work_queue.h"

#include <string>

struct ChunkedCapture {
    std::string directory;  // -C, as given
    RenderSize size;
    int framesPerSecond = 0;
    TimeSpan span;
    int chunkSeconds = 0;
    bool lossless = false;
    std::string videoFile;  // absolute
    int jobs = 1;
    bool openGlEs2 = false;  // --renderer es2
};

// The child capture of chunk `chunk` (from 1) into `chunkDirectory`: the same
// command a farm's task runs, with every option that changes the frames.
QueuedCommand chunkCommand(const ChunkedCapture& capture, const std::string& chunkDirectory, int64_t chunk);

// Runs the chunks, each with its share of the cores for llvmpipe's threads
// (LP_NUM_THREADS), and joins them into the video; an exit status of h7.
int runCaptureJobs(const ChunkedCapture& capture);
