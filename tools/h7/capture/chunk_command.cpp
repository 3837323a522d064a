/*
 * Builds the command line and log name with which this same program runs again as a child,
 * capturing one chunk of a larger capture.
 */
#include "platform/process.h"
#include "tools/h7/capture/capture_jobs.h"

#include <filesystem>

QueuedCommand chunkCommand(const ChunkedCapture& capture, const std::string& chunkDirectory, int64_t chunk) {
    const std::string size = std::to_string(capture.size.width) + "x" + std::to_string(capture.size.height);
    QueuedCommand command;
    // The folder is made absolute, so it does not depend on the child's working directory. The
    // span is the whole capture's; the chunk's number and length go beside it.
    command.arguments = {platform::thisProgramPath(), "capture",
                         "-C", std::filesystem::absolute(capture.directory).string(), "--size", size, "--fps", std::to_string(capture.framesPerSecond),
                         "--from", std::to_string(capture.span.fromMs), "--to", std::to_string(capture.span.toMs),
                         "--chunk", std::to_string(chunk), "--chunk-length", std::to_string(capture.chunkSeconds),
                         "--video", chunkFileName(chunkDirectory, chunk)};
    if (capture.lossless) command.arguments.push_back("--lossless");
    if (capture.openGlEs2) command.arguments.insert(command.arguments.end(), {"--renderer", "es2"});
    command.logFile = chunkDirectory + "/chunk-" + std::to_string(chunk) + ".log";
    return command;
}
