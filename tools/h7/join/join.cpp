/*
 * Joins chunk videos by handing ffmpeg a list of them and, when there is sound, one sound file for
 * the whole span. joinWithPresentationSound checks the chunks and obtains the soundtrack, then
 * passes the completed request to joinChunks, which writes the list and the sound before it starts
 * ffmpeg. The script is read by a relative path, so the caller has to be in the presentation's
 * folder by then.
 */
#include "tools/h7/join/join.h"

#include "media/frame_soundtrack.h"
#include "media/presentation_files.h"
#include "media/soundtrack_file.h"
#include "platform/file_bytes.h"
#include "platform/file_write.h"
#include "platform/process.h"
#include "tools/h7/capture/chunk.h"
#include "tools/h7/capture/ffmpeg_process.h"
#include "tools/h7/capture/sound_piece.h"
#include "tools/h7/capture/temporary_file.h"
#include "tools/h7/join/chunk_check.h"

#include <cstdio>
#include <filesystem>

namespace {

bool hasSound(const JoinRequest& r) { return r.soundtrack && !r.soundtrack->empty(); }

// The concat demuxer's list: one "file 'PATH'" line per chunk, absolute, a
// quote in a path written as '\''.
std::string chunkList(const std::vector<std::string>& chunks) {
    std::string list;
    for (const std::string& chunk : chunks) {
        // The concat demuxer resolves a relative path against the folder of the list, here the
        // temporary one, hence the absolute path. A file it's.mp4 ends in it'\''s.mp4': the quote
        // closes, an escaped quote follows, and the quoting opens again.
        std::string quoted;
        for (char c : std::filesystem::absolute(chunk).string())
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        list += "file '" + quoted + "'\n";
    }
    return list;
}

std::vector<std::string> ffmpegArguments(const JoinRequest& r, const std::string& listPath,
                                         const std::string& soundFile) {
    std::vector<std::string> args = ffmpegCommand();
    // By default the concat demuxer refuses absolute paths; -safe 0 admits them. ffmpeg applies
    // options by position, so the inputs come before the output's options and name.
    args.insert(args.end(), {"-f", "concat", "-safe", "0", "-i", listPath});
    if (hasSound(r)) addSoundArguments(args, r.soundRate, soundFile);
    // The first chunk's record is no part of the whole.
    args.insert(args.end(), {"-map_metadata", "-1", "-c:v", "copy", "-movflags", "+faststart",
                             partialVideoName(r.outputFile)});
    return args;
}

}  // namespace

bool joinChunks(const JoinRequest& request) {
    std::string failure;
    TemporaryFile list{
        platform::createUniqueFile((std::filesystem::temp_directory_path() / "h7-join-").string(), failure)};
    if (list.path.empty() || !platform::writeWholeFile(list.path.c_str(), {chunkList(request.chunkFiles)}, failure)) {
        std::fprintf(stderr, "h7: cannot write the list of chunks for %s: %s\n", request.outputFile.c_str(),
                     failure.c_str());
        return false;
    }
    // `list` and `sound` have to live until finishVideo returns, because ffmpeg reads their files
    // while it runs.
    SoundPiece sound;
    // hasSound comes first because it also guards the dereference of a null soundtrack.
    if (hasSound(request) &&
        !sound.write(*request.soundtrack, request.soundRate, request.fromMs, request.toMs, failure)) {
        std::fprintf(stderr, "h7: cannot write the sound for %s: %s\n", request.outputFile.c_str(), failure.c_str());
        return false;
    }
    platform::Process ffmpeg;
    if (!startFfmpeg(ffmpeg, ffmpegArguments(request, list.path, sound.path()), false, request.outputFile))
        return false;
    return finishVideo(ffmpeg, true, request.outputFile);
}

// The request is taken by value so that the soundtrack can be filled in without touching the
// caller's copy.
bool joinWithPresentationSound(JoinRequest request) {
    for (const std::string& chunk : request.chunkFiles)
        if (!std::filesystem::is_regular_file(chunk)) {
            std::fprintf(stderr, "h7: no chunk video %s\n", chunk.c_str());
            return false;
        }
    if (!checkChunks(request, showDigest(readWholeFile(scriptFile).text()))) {
        std::fprintf(stderr, "h7: nothing joined into %s\n", request.outputFile.c_str());
        return false;
    }
    FrameSoundtrack soundtrack;
    soundtrack.start();
    if (soundtrack.samples().empty()) std::fprintf(stderr, "h7: no soundtrack to play; the video has no sound\n");
    // The pointer leads into the local `soundtrack`, which outlives the joinChunks call. An empty
    // vector is passed on too; hasSound then leaves the sound out.
    request.soundtrack = &soundtrack.samples();
    request.soundRate = soundtrackRate;
    return joinChunks(request);
}
