#include "tools/h7/capture/ffmpeg_process.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <system_error>

// Without -xerror ffmpeg ends with status 0 when the file's end cannot be
// written (a full disk), and the broken video would be taken.
std::vector<std::string> ffmpegCommand() {
    return {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-xerror", "-y"};
}

void addSoundArguments(std::vector<std::string>& arguments, int rate, const std::string& soundFile) {
    const char* samples = std::endian::native == std::endian::little ? "s16le" : "s16be";
    arguments.insert(arguments.end(), {"-f", samples, "-ar", std::to_string(rate), "-ac", "2", "-i", soundFile,
                                       "-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k"});
}

std::string partialVideoName(const std::string& fileName) {
    std::filesystem::path partial(fileName);
    const std::string extension = partial.extension().string();
    return partial.replace_extension(".part" + extension).string();
}

bool startFfmpeg(platform::Process& ffmpeg, const std::vector<std::string>& arguments, bool framesOnInput,
                 const std::string& output) {
    platform::ProcessStart request;
    request.arguments = arguments;
    request.inputPipe = framesOnInput;
    // Ctrl+C at the terminal reaches h7 alone, which stops between frames
    // and then lets ffmpeg finish the file.
    request.ownGroup = true;
    std::string failure;
    if (ffmpeg.start(request, failure)) return true;
    std::fprintf(stderr, "h7: cannot run ffmpeg for %s: %s\n", output.c_str(), failure.c_str());
    return false;
}

bool finishVideo(platform::Process& ffmpeg, bool written, const std::string& output) {
    const platform::ProcessEnd end = ffmpeg.wait();
    const std::string partial = partialVideoName(output);
    std::error_code error;
    if (!end.succeeded()) {
        std::fprintf(stderr, "h7: ffmpeg could not write %s (%s)\n", output.c_str(), end.text().c_str());
    } else if (written) {
        std::filesystem::rename(partial, output, error);
        if (!error) return true;
        std::fprintf(stderr, "h7: cannot write %s: %s\n", output.c_str(), error.message().c_str());
    }
    std::filesystem::remove(partial, error);
    return false;
}
