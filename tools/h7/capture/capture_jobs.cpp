/*
 * Renders one video by letting a queue of child captures draw its chunks into a fresh folder
 * beside it, then joining them. The commands and the join both count chunks from 1 to the same
 * total, so the join looks for one file per command. The folder is deleted only after a successful
 * join; after a stop or a failure it stays, and its path is printed.
 */
#include "tools/h7/capture/capture_jobs.h"

#include "platform/end_signals.h"
#include "platform/process.h"
#include "tools/h7/capture/work_queue.h"
#include "tools/h7/commands.h"
#include "tools/h7/join/join.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

// Runs after the queue has ended, because it changes the working directory of the whole process.
// The video path is absolute and the chunk folder's name is built from it, so neither depends on
// that move.
bool join(const ChunkedCapture& capture, const std::string& chunkDirectory, int64_t count) {
    if (!enterDirectory(capture.directory)) return false;
    JoinRequest request;
    request.outputFile = capture.videoFile;
    request.fromMs = capture.span.fromMs;
    request.toMs = capture.span.toMs;
    for (int64_t chunk = 1; chunk <= count; ++chunk) request.chunkFiles.push_back(chunkFileName(chunkDirectory, chunk));
    return joinWithPresentationSound(request);
}

}  // namespace

int runCaptureJobs(const ChunkedCapture& capture) {
    const int64_t lengthMs = int64_t(capture.chunkSeconds) * 1000;
    const int64_t count = chunkCount(capture.span, lengthMs);
    std::string failure;
    const std::string chunkDirectory = platform::createUniqueFolder(capture.videoFile + ".chunks-", failure);
    if (chunkDirectory.empty()) {
        std::fprintf(stderr, "h7: cannot create a folder for the chunks beside %s: %s\n", capture.videoFile.c_str(),
                     failure.c_str());
        return exitInputFailure;
    }
    std::vector<QueuedCommand> commands;
    for (int64_t chunk = 1; chunk <= count; ++chunk) commands.push_back(chunkCommand(capture, chunkDirectory, chunk));

    // Each worker's llvmpipe draws with its share of the cores, so the
    // workers do not fight over them.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    WorkQueue queue;
    queue.workers = capture.jobs;
    // With 16 cores and 3 jobs each child gets 5 threads; with 4 cores and 8 jobs the division
    // gives 0, which is raised to 1.
    queue.environment = {"LP_NUM_THREADS=" + std::to_string(std::max(1, cores / capture.jobs))};
    int64_t done = 0;
    // The index counts commands from 0 and chunks count from 1, hence the + 1. Chunks may end out
    // of order, so done is counted separately.
    queue.ended = [&](size_t index, bool succeeded) {
        if (succeeded)
            std::fprintf(stderr, "h7: chunk %zu of %" PRId64 " done (%" PRId64 " of %" PRId64 ")\n", index + 1, count,
                         ++done, count);
        else
            std::fprintf(stderr, "h7: chunk %zu failed; see %s\n", index + 1, commands[index].logFile.c_str());
    };
    // Ctrl+C reaches the chunks too; SIGTERM is passed on by the queue.
    platform::catchEndSignals();
    const QueueEnd end = runWorkQueue(queue, commands);
    if (end != QueueEnd::done) {
        std::fprintf(stderr, "h7: the chunks written so far are kept in %s\n", chunkDirectory.c_str());
        return end == QueueEnd::stopped ? exitStopped : exitInputFailure;
    }
    if (!join(capture, chunkDirectory, count)) {
        std::fprintf(stderr, "h7: the chunks are kept in %s\n", chunkDirectory.c_str());
        return exitInputFailure;
    }
    // The video is complete by now, so a folder that cannot be removed does not fail the capture.
    std::error_code ignored;
    std::filesystem::remove_all(chunkDirectory, ignored);
    return exitSuccess;
}
