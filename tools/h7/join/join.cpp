#include "tools/h7/join/join.h"

#include "tools/h7/capture/ffmpeg_process.h"
#include "tools/h7/capture/sound_piece.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

bool hasSound(const JoinRequest& r) { return r.soundtrack && !r.soundtrack->empty(); }

// The concat demuxer's list: one "file 'PATH'" line per chunk, absolute, a
// quote in a path written as '\''.
bool writeChunkList(const std::vector<std::string>& chunks, std::FILE* list) {
    for (const std::string& chunk : chunks) {
        std::string quoted;
        for (char c : std::filesystem::absolute(chunk).string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        if (std::fprintf(list, "file '%s'\n", quoted.c_str()) < 0) return false;
    }
    return std::fflush(list) == 0;
}

std::vector<std::string> ffmpegArguments(const JoinRequest& r, const std::string& listPath) {
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "concat", "-safe", "0", "-i", listPath};
    if (hasSound(r)) addSoundArguments(args, r.soundRate);
    args.insert(args.end(), {"-c:v", "copy", "-movflags", "+faststart", r.outputFile});
    return args;
}

}  // namespace

bool joinChunks(const JoinRequest& request) {
    for (const std::string& chunk : request.chunkFiles)
        if (!std::filesystem::is_regular_file(chunk)) {
            std::fprintf(stderr, "h7: no chunk video %s\n", chunk.c_str());
            return false;
        }
    std::string listPath = (std::filesystem::temp_directory_path() / "h7-join-XXXXXX").string();
    const int listDescriptor = mkstemp(listPath.data());
    std::FILE* list = listDescriptor >= 0 ? fdopen(listDescriptor, "w") : nullptr;
    if (!list || !writeChunkList(request.chunkFiles, list)) {
        std::fprintf(stderr, "h7: cannot write the list of chunks for %s: %s\n", request.outputFile.c_str(),
                     std::strerror(errno));
        if (list) std::fclose(list);
        if (listDescriptor >= 0) unlink(listPath.c_str());
        return false;
    }
    const int sound = hasSound(request) ? writeSoundPiece(*request.soundtrack, request.soundRate, request.fromMs,
                                                          request.toMs)
                                        : -1;
    bool joined = false;
    if (hasSound(request) && sound < 0) {
        std::fprintf(stderr, "h7: cannot write the sound for %s: %s\n", request.outputFile.c_str(), std::strerror(errno));
    } else {
        const pid_t child = startFfmpeg(ffmpegArguments(request, listPath), -1, sound, request.outputFile);
        joined = child > 0 && ffmpegSucceeded(child);
        if (child > 0 && !joined) std::fprintf(stderr, "h7: ffmpeg could not join the chunks into %s\n",
                                               request.outputFile.c_str());
    }
    if (sound >= 0) close(sound);
    std::fclose(list);
    unlink(listPath.c_str());
    return joined;
}
