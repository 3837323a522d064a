// h7 capture --jobs N: the capture cut into chunks that N child captures take
// from a work queue on this machine, then joined into one video.
#pragma once
#include "app/render_size.h"
#include "tools/h7/capture/chunk.h"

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
};

// Runs the chunks, each with its share of the cores for llvmpipe's threads
// (LP_NUM_THREADS), and joins them into the video; an exit status of h7.
int runCaptureJobs(const ChunkedCapture& capture);
