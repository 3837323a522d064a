/*
 * Decides whether a list of chunk videos can be joined, by running ffprobe on one file after
 * another. ChunkChecks::run holds each file against the request and against the first chunk kept,
 * and gathers the chunks for a last check of their places in the span. A fault does not end the
 * run: it is printed and clears one shared flag, so a single call reports several faults at once.
 * A file that cannot be probed or carries no record is left out of the later comparisons.
 */
#include "tools/h7/join/chunk_check.h"

#include "app/seek.h"
#include "platform/file_bytes.h"
#include "platform/process.h"
#include "tools/h7/capture/chunk.h"
#include "tools/h7/capture/temporary_file.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

namespace {

// A chunk as ffprobe reads it.
struct ProbedChunk {
    std::string file;
    std::string codec;
    std::string size;  // "640x480"
    std::string rate;  // frames per second, "60/1"
    int64_t frames = 0;
    ChunkRecord record;
    bool recorded = false;  // it carries a chunk record
};

// ffprobe's "key=value" lines.
std::map<std::string, std::string> keyValues(std::string_view text) {
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        // Without a newline find gives npos, so the minimum makes the rest of the text the last
        // line. The same clamp below keeps remove_prefix within the text when that line is taken
        // off.
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // Splitting at the first '=' leaves later ones in the value: "TAG:comment=a=b" gives
        // "TAG:comment" and "a=b". A line without '=' is skipped, and a repeated key keeps its
        // last value.
        if (const size_t equals = line.find('='); equals != std::string_view::npos)
            values[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return values;
}

// False, with what ffprobe said in `why`, when it cannot read the file as a video.
bool probe(const std::string& file, ProbedChunk& chunk, std::string& why) {
    std::string failure;
    TemporaryFile said{
        platform::createUniqueFile((std::filesystem::temp_directory_path() / "h7-probe-").string(), failure)};
    platform::ProcessStart request;
    // -count_packets makes ffprobe read through the stream and count, which is where
    // nb_read_packets comes from. noprint_wrappers=1 drops the section headers, leaving the plain
    // lines keyValues splits; the container's comment arrives there as "TAG:comment".
    request.arguments = {"ffprobe", "-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                         "stream=codec_name,width,height,r_frame_rate,nb_read_packets:format_tags=comment", "-of",
                         "default=noprint_wrappers=1", file};
    request.outputFile = said.path;
    platform::Process ffprobe;
    // The path is tested first, so ffprobe is not started when there is no file to take its
    // output.
    if (said.path.empty() || !ffprobe.start(request, failure)) {
        why = "ffprobe cannot run: " + failure;
        return false;
    }
    const platform::ProcessEnd end = ffprobe.wait();
    const FileBytes output = readWholeFile(said.path.c_str());
    std::map<std::string, std::string> values = keyValues(output.text());
    // A clean exit is not enough: for a file with sound only, v:0 selects nothing and ffprobe
    // prints no codec_name. Indexing the map yields an empty string for an absent key, so absent
    // and empty count alike.
    if (!end.succeeded() || values["codec_name"].empty()) {
        why = "not a video ffprobe reads (" + (end.succeeded() ? std::string("no picture stream") : end.text()) +
              "): " + std::string(output.text());
        while (!why.empty() && why.back() == '\n') why.pop_back();
        return false;
    }
    chunk.file = file;
    chunk.codec = values["codec_name"];
    chunk.size = values["width"] + "x" + values["height"];
    chunk.rate = values["r_frame_rate"];
    // atoll turns an absent or non-numeric count into 0, which run then reports wherever the span
    // needs frames.
    chunk.frames = std::atoll(values["nb_read_packets"].c_str());
    // A file without a record still counts as probed; run gives that case its own message.
    chunk.recorded = readChunkRecord(values["TAG:comment"], chunk.record);
    return true;
}

// The frames of a capture at `fps` from `from` to `to`, both included.
int64_t framesIn(int64_t from, int64_t to, int fps) {
    // The difference of two frame numbers: the first frame past the span less the first one in it.
    // With frames 20 ms apart (50 a second), 0 to 40 ms gives 3 - 0 = 3 frames, at 0, 20 and 40.
    // Without the + 1 the frame at exactly 40 would be lost.
    return firstFrameAtOrAfter(to + 1, fps) - firstFrameAtOrAfter(from, fps);
}

// One object serves one run: `passed` is never set back to true. The request and the digest are
// held by reference and must outlive the object.
class ChunkChecks {
public:
    ChunkChecks(const JoinRequest& request, const std::string& showDigest) : request(request), showDigest(showDigest) {}

    bool run();

private:
    void wrong(const std::string& file, const std::string& what) {
        std::fprintf(stderr, "h7: chunk %s: %s\n", file.c_str(), what.c_str());
        passed = false;
    }
    void checkAgainstFirst(const ProbedChunk& chunk, const ProbedChunk& first);
    void checkPlace(const std::vector<ProbedChunk>& chunks);

    const JoinRequest& request;
    const std::string& showDigest;
    bool passed = true;
};

// `first` is the first chunk kept, which need not be the first file given. It is the yardstick
// even if it is the odd one out: with sizes A, B, B the second and third are reported. Size and
// codec have to agree because the packets are copied into one stream without re-encoding.
void ChunkChecks::checkAgainstFirst(const ProbedChunk& chunk, const ProbedChunk& first) {
    const ChunkRecord& r = chunk.record;
    const ChunkRecord& f = first.record;
    const std::string against = " (" + first.file + ": ";
    if (chunk.size != first.size) wrong(chunk.file, "its frames are " + chunk.size + against + first.size + ")");
    if (chunk.rate != first.rate)
        wrong(chunk.file, "its frame rate is " + chunk.rate + " a second" + against + first.rate + ")");
    if (chunk.codec != first.codec) wrong(chunk.file, "it is encoded in " + chunk.codec + against + first.codec + ")");
    // Chunk numbers compare only when all chunks divide the span alike; checkPlace takes the first
    // one's length for the whole count.
    if (r.lengthMs != f.lengthMs)
        wrong(chunk.file, "it is a chunk of " + std::to_string(r.lengthMs) + " ms" + against +
                              std::to_string(f.lengthMs) + " ms)");
}

// Each chunk of the span once, in order.
void ChunkChecks::checkPlace(const std::vector<ProbedChunk>& chunks) {
    // The count comes from the span asked for, not from the number of chunks a record claims.
    const int64_t count = chunkCount({request.fromMs, request.toMs}, chunks.front().record.lengthMs);
    std::map<int64_t, std::string> given;
    for (size_t i = 0; i < chunks.size(); ++i) {
        const ChunkRecord& r = chunks[i].record;
        // A repeated chunk is reported once, against the file that had the number first, and skips
        // the order test. Given records 1, 3, 3 for a span of three, the second file is out of
        // place, the third is a repeat, and 2 is then reported missing.
        if (const auto twin = given.find(r.chunk); twin != given.end()) {
            wrong(chunks[i].file, "it is chunk " + std::to_string(r.chunk) + " again (as " + twin->second + ")");
            continue;
        }
        given.emplace(r.chunk, chunks[i].file);
        if (r.chunk != int64_t(i) + 1)
            wrong(chunks[i].file, "it is chunk " + std::to_string(r.chunk) + " of " + std::to_string(r.chunks) +
                                      ", given in place " + std::to_string(i + 1) + " (give them in order)");
    }
    for (int64_t k = 1; k <= count; ++k) {
        if (given.count(k)) continue;
        // There is no file to name here, so the message and the flag are set without wrong().
        std::fprintf(stderr, "h7: chunk %" PRId64 " of %" PRId64 " is missing\n", k, count);
        passed = false;
    }
    // Only numbers above the count are left to find: places start at 1, so a number below 1 has
    // already failed the order test above.
    for (const auto& [k, file] : given)
        if (k > count) wrong(file, "the span has only " + std::to_string(count) + " chunks");
}

bool ChunkChecks::run() {
    std::vector<ProbedChunk> chunks;
    for (const std::string& file : request.chunkFiles) {
        ProbedChunk chunk;
        std::string why;
        if (!probe(file, chunk, why)) {
            wrong(file, why);
            continue;
        }
        if (!chunk.recorded) {
            wrong(file, "it holds no chunk record: it is not a chunk h7 capture --chunk wrote");
            continue;
        }
        const ChunkRecord& r = chunk.record;
        // From here on a fault no longer drops the file, so one chunk can be reported for its
        // script, span and frames together.
        if (r.show != showDigest)
            wrong(file, "it was captured from another presentation (its script differs)");
        if (r.span.fromMs != request.fromMs || r.span.toMs != request.toMs)
            wrong(file, "it was captured for the span " + std::to_string(r.span.fromMs) + " to " +
                            std::to_string(r.span.toMs) + " ms, not " + std::to_string(request.fromMs) + " to " +
                            std::to_string(request.toMs) + " (--from, --to)");
        // A record without a positive frame rate gives no frame count to compare with.
        if (r.framesPerSecond > 0) {
            const TimeSpan span = chunkSpan(r.span, r.chunk, r.lengthMs);
            const int64_t needed = framesIn(span.fromMs, span.toMs, r.framesPerSecond);
            if (chunk.frames != needed)
                wrong(file, "it holds " + std::to_string(chunk.frames) + " frames; chunk " + std::to_string(r.chunk) +
                                " (" + std::to_string(span.fromMs) + " to " + std::to_string(span.toMs) + " ms at " +
                                std::to_string(r.framesPerSecond) + " a second) holds " + std::to_string(needed) +
                                (chunk.frames < needed ? " (cut short?)" : ""));
        }
        if (!chunks.empty()) checkAgainstFirst(chunk, chunks.front());
        // `r` refers into `chunk`, so the move has to stay the last step.
        chunks.push_back(std::move(chunk));
    }
    // Places mean something only if no file was dropped. With the second of three unreadable, the
    // third would stand in place 2 and chunk 2 would be called missing, hiding the real fault.
    if (!chunks.empty() && chunks.size() == request.chunkFiles.size()) checkPlace(chunks);
    return passed;
}

}  // namespace

bool checkChunks(const JoinRequest& request, const std::string& showDigest) {
    return ChunkChecks(request, showDigest).run();
}
