/*
 * Proves a packed archive by using it: its entries are read back and unpacked into a temporary
 * folder, and the h7 program is run on both that copy and the source. The steps go from cheap to
 * costly, first the entries, then what h7 check says, then captured frames byte for byte, and last
 * the packed players. The first step that fails ends the check with its reason in `error`, while
 * `done` gathers a line for each step passed. The frame times are worked out beforehand from the
 * show's length and script, and one captured frame later serves the page's check.
 */
#include "tools/h7/pack/archive_check.h"

#include "media/presentation_files.h"
#include "platform/file_bytes.h"
#include "app/seek.h"
#include "platform/file_write.h"
#include "platform/process.h"
#include "platform/windows_path.h"
#include "script/parse.h"
#include "tools/h7/pack/player_runs.h"
#include "tools/h7/pack/zip_archive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed with
// everything in it when the check ends.
class TemporaryFolder {
public:
    TemporaryFolder() { path = platform::createUniqueFolder((fs::temp_directory_path() / "h7-pack-").string(), failure); }
    // Runs on every return from the check, failed or not. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    std::string path;  // empty when it could not be made, and `failure` says why
    std::string failure;
};

bool unpack(const std::vector<ZipEntry>& entries, const fs::path& into, std::string& error) {
    for (const ZipEntry& entry : entries) {
        // Normalizing first moves any climb to the front: data/../../x becomes ../x, so testing
        // the first component is enough. An absolute name must be refused too, since joining it to
        // `into` would drop `into` altogether. The empty test comes before begin() is read.
        const fs::path relative = fs::path(entry.name).lexically_normal();
        if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
            error = entry.name + ": a name outside the archive's folder";
            return false;
        }
        const fs::path target = into / relative;
        std::error_code failure;
        // Returns false for a folder that is already there, so the error code is tested and not
        // the result.
        fs::create_directories(target.parent_path(), failure);
        std::string reason = failure.message();
        if (failure || !platform::writeWholeFile(target.string().c_str(), {entry.bytes}, reason)) {
            error = "cannot unpack " + target.string() + ": " + reason;
            return false;
        }
        if (entry.executable) fs::permissions(target, fs::perms::owner_exec, fs::perm_options::add, failure);
    }
    return true;
}

// Runs h7 with `arguments`, its output (both streams) into `log`; what it
// said, and whether it ended with status 0.
bool runH7(const std::string& h7, std::vector<std::string> arguments, const std::string& log, std::string& said,
           std::string& error) {
    // The program goes first, which makes arguments[1] below the h7 command that the error names.
    arguments.insert(arguments.begin(), h7);
    platform::ProcessStart request;
    request.arguments = arguments;
    request.outputFile = log;
    platform::Process child;
    std::string failure;
    if (!child.start(request, failure)) {
        error = "cannot start " + h7 + ": " + failure;
        return false;
    }
    const platform::ProcessEnd end = child.wait();
    // Read only after the child has ended, so the log is complete. `said` is filled on failure
    // too, because checkSame compares what a failing h7 check printed.
    said = std::string(readWholeFile(log.c_str()).text());
    if (!end.succeeded()) error = "h7 " + arguments[1] + " ended with " + end.text() + ":\n" + said;
    return end.succeeded();
}

// Runs `h7 capture` on the presentation in `directory`, writing the frames at
// `frameTimes` into `frames`.
bool capture(const std::string& h7, const std::vector<int>& frameTimes, const std::string& directory,
             const std::string& frames, const std::string& log, std::string& error) {
    std::string times;
    // Gives a list such as 10000,36000,70000. The times must be ascending and not empty, since the
    // last one also sets where the capture stops.
    for (const int time : frameTimes) times += (times.empty() ? "" : ",") + std::to_string(time);
    std::string said;
    if (runH7(h7, {"capture", "-C", directory, "--fps", std::to_string(checkFramesPerSecond), "--to",
                   std::to_string(frameTimes.back()), "--at", times, "--frames", frames},
              log, said, error))
        return true;
    error = "capturing " + directory + ": " + error;
    return false;
}

// What h7 check said but its warnings, which name files by the spelling
// found on disk (the archive holds the content's own).
std::string withoutWarnings(const std::string& said) {
    std::string kept;
    size_t start = 0;
    while (start < said.size()) {
        // A last line without a newline gives npos, which is cut to the size; that line is still
        // looked at, and the loop then ends.
        const size_t end = std::min(said.find('\n', start), said.size());
        const std::string line = said.substr(start, end - start + 1);
        if (line.find(": warning: ") == std::string::npos) kept += line;
        start = end + 1;
    }
    return kept;
}

// h7 check must find in the unpacked presentation what it finds in the
// source: every file the show uses is there and reads the same, and the
// summary is the same.
bool checkSame(const std::string& h7, const fs::path& root, const std::string& source, const fs::path& unpacked,
               std::string& error) {
    std::string sourceSaid, unpackedSaid, ignored;
    const bool sourcePassed = runH7(h7, {"check", "-C", source}, (root / "check-source.log").string(), sourceSaid, ignored);
    const bool unpackedPassed =
        runH7(h7, {"check", "-C", unpacked.string()}, (root / "check-unpacked.log").string(), unpackedSaid, ignored);
    // Only a difference counts: a source that h7 check finds fault with still matches when the
    // copy gets the same status and the same text. That is why runH7's own error goes to
    // `ignored`.
    if (sourcePassed == unpackedPassed && withoutWarnings(sourceSaid) == withoutWarnings(unpackedSaid)) return true;
    error = "h7 check: the unpacked presentation is not the source: on the source it says\n" + sourceSaid +
            "and on the unpacked one\n" + unpackedSaid;
    return false;
}

// Starts the packed helix7.exe and page on the unpacked presentation
// `root`/unpacked/`folder`; each one that drew a frame or was left out adds
// a line to `done`, each failure a line to `error`.
bool startPackedPlayers(const fs::path& root, const std::string& folder, const HeldFrame& held,
                        std::vector<std::string>& done, std::string& error) {
    const fs::path exeWork = root / "exe-run";
    const fs::path pageWork = root / "page-run";
    std::error_code failure;
    if (!fs::create_directory(exeWork, failure) || !fs::create_directory(pageWork, failure)) {
        error = "cannot make a folder in " + root.string() + ": " + failure.message();
        return false;
    }
    // The exe gets the presentation's own folder; the page gets the folder above it and the name
    // separately.
    const fs::path served = root / "unpacked";
    // Braces run them in order; each failure is told, the page's after the exe's.
    std::string failures;
    // Both have run before the loop body starts, so a failing exe doesn't keep the page from being
    // tried.
    for (const PlayerRun& run : {runPackedExe((served / folder).string(), exeWork.string()),
                                 runPackedPage(served.string(), folder, pageWork.string(), held)}) {
        if (run.outcome == PlayerRun::Outcome::failed)
            failures += (failures.empty() ? "" : "\n") + run.said;
        else
            done.push_back(run.said);
    }
    if (!failures.empty()) error = "starting the packed players: " + failures;
    return failures.empty();
}

std::string bytesOf(const fs::path& path) {
    const FileBytes file = readWholeFile(path.c_str());
    return std::string(file.text());
}

}  // namespace

// Looks at every valid blurScene line and keeps the earliest usable time, whatever the order in
// the script. Start and end are in seconds, the result in milliseconds. A window from 2.0 to 3.1 s
// has its middle at 2550 ms, and at 10 frames a second the next frame is at 2600 ms.
int pageHoldTimeMs(const std::string& script, int32_t showLengthMs) {
    const ParsedScript parsed = parseScript(script);
    int first = -1;
    for (const ScriptLine& line : parsed.lines) {
        if (!line.keyword || line.problem != LineProblem::none || line.keyword->code != EventCode::blurScene) continue;
        double start = 0.0, end = 0.0;
        // The line may carry fewer values than its keyword names, so both counts bound the loop; a
        // field not given stays 0.
        for (int k = 0; k < line.keyword->valueCount && size_t(k) < line.values.size(); ++k) {
            if (line.keyword->values[k].field == Field::start) start = line.values[k].number;
            if (line.keyword->values[k].field == Field::end) end = line.values[k].number;
        }
        // The capture's first frame from the window's middle, if it is still in the window.
        if (!(start >= 0.0 && end > start && start * 1000.0 < showLengthMs)) continue;
        // Adding seconds and multiplying by 500 gives the middle in milliseconds. A middle past
        // the show's end is cut to the end, and the test below then drops that window. So is one
        // too short to hold a frame: 2.01 to 2.05 s would give 2100 ms.
        const double middle = std::min((start + end) * 500.0, double(showLengthMs));
        const int time = int(frameTimeMs(firstFrameAtOrAfter(int64_t(middle), checkFramesPerSecond), checkFramesPerSecond));
        if (time < end * 1000.0 && time < showLengthMs && (first < 0 || time < first)) first = time;
    }
    if (first >= 0) return first;
    return int(frameTimeMs(firstFrameAtOrAfter(std::max(showLengthMs, 0) / 2, checkFramesPerSecond), checkFramesPerSecond));
}

// The sample's times are used only when the show runs past the last of them; otherwise the quarter
// points are. A show of 1000 ms wants 250, 500 and 750, which become 200, 500 and 700 on the 100
// ms grid. A length of zero or less gives the single time 0.
std::vector<int> comparedFrameTimes(int32_t showLengthMs) {
    // In the sample: the title world and its card, the gallery with its
    // texture maps, a masked picture over a world.
    const std::vector<int> sampleTimes = {10000, 36000, 70000};
    const int length = std::max(showLengthMs, 0);
    const std::vector<int> wanted =
        length > sampleTimes.back() ? sampleTimes : std::vector<int>{length / 4, length / 2, length * 3 / 4};
    // The last frame at or before each: the capture writes frames only there.
    std::vector<int> times;
    for (const int time : wanted) {
        // Asking for the first frame from time + 1 on and stepping back one gives the last frame
        // at or before time, and keeps a time already on the grid.
        const int64_t frame = firstFrameAtOrAfter(time + 1, checkFramesPerSecond) - 1;
        const int onGrid = int(frameTimeMs(std::max<int64_t>(frame, 0), checkFramesPerSecond));
        // The wanted times ascend, so equal frames are neighbours and comparing with the last one
        // finds each repeat.
        if (times.empty() || times.back() != onGrid) times.push_back(onGrid);
    }
    return times;
}

bool checkArchive(const std::string& archivePath, const std::string& folder, const std::string& sourceDirectory,
                  int32_t showLengthMs, const std::string& h7, bool startPlayers, std::vector<std::string>& done,
                  std::string& error) {
    const FileBytes archive = readWholeFile(archivePath.c_str());
    if (!archive.result.ok()) {
        error = "cannot read " + archivePath + " back: " + archive.result.detail;
        return false;
    }
    std::vector<ZipEntry> entries;
    if (!readZip(std::string(archive.text()), entries, error)) {
        error = "reading the archive back: " + error;
        return false;
    }
    done.push_back("read back " + std::to_string(entries.size()) + " files, each matching its CRC-32");

    // Must outlive everything below: the unpacked copy, logs, frames and the players' work folders
    // all lie in it.
    const TemporaryFolder temporary;
    if (temporary.path.empty()) {
        error = "cannot make a temporary folder: " + temporary.failure;
        return false;
    }
    const fs::path root = temporary.path;
    const fs::path unpacked = root / "unpacked" / folder;
    // unpack sets `error` whenever it fails, so an empty `error` here means the data folder is
    // missing. This needs the caller to pass `error` in empty.
    if (!unpack(entries, root / "unpacked", error) || !fs::exists(unpacked / "data")) {
        error = "unpacking: " + (error.empty() ? "the archive holds no " + folder + "/data folder" : error);
        return false;
    }
    done.push_back("unpacked into " + unpacked.string());
    if (!checkSame(h7, root, sourceDirectory, unpacked, error)) return false;
    done.push_back("h7 check finds the same in the unpacked presentation as in the source");

    const fs::path packedFrames = root / "packed-frames";
    const fs::path sourceFrames = root / "source-frames";
    const std::string log = (root / "capture.log").string();
    std::vector<int> frameTimes = comparedFrameTimes(showLengthMs);
    const FileBytes script = readWholeFile(platform::resolveWindowsPath((unpacked / scriptFile).string()).path.c_str());
    const HeldFrame held{pageHoldTimeMs(std::string(script.text()), showLengthMs), ""};
    // The held time must be among the captured ones, as its frame is used again at the end.
    // Sorting restores the order capture relies on.
    if (std::find(frameTimes.begin(), frameTimes.end(), held.timeMs) == frameTimes.end()) {
        frameTimes.push_back(held.timeMs);
        std::sort(frameTimes.begin(), frameTimes.end());
    }
    if (!capture(h7, frameTimes, unpacked.string(), packedFrames.string(), log, error) ||
        !capture(h7, frameTimes, sourceDirectory, sourceFrames.string(), log, error))
        return false;
    std::string timesText;
    for (const int time : frameTimes) timesText += (timesText.empty() ? "" : ", ") + std::to_string(time);
    int compared = 0;
    for (const fs::directory_entry& frame : fs::directory_iterator(sourceFrames)) {
        const fs::path twin = packedFrames / frame.path().filename();
        if (!fs::exists(twin) || bytesOf(twin) != bytesOf(frame.path())) {
            error = "comparing frames: frame " + frame.path().filename().string() +
                    " of the unpacked presentation differs from the source's: a file is missing or changed";
            return false;
        }
        ++compared;
    }
    // The loop above goes by the files it finds, so an empty folder would pass without a
    // comparison; the count catches frames that were not written.
    if (compared != int(frameTimes.size())) {
        error = "comparing frames: the capture wrote " + std::to_string(compared) + " frames at " + timesText +
                " ms, not " + std::to_string(frameTimes.size());
        return false;
    }
    done.push_back("captured the unpacked presentation at " + std::to_string(compared) +
                   " times; every frame equals the source's");
    char heldName[32];
    // The name has to match the capture's file names, seven digits with leading zeros: 2600 ms is
    // 0002600.ppm.
    std::snprintf(heldName, sizeof heldName, "%07d.ppm", held.timeMs);
    // The players come last because the page's reference picture is a frame just found equal to
    // the source's.
    return !startPlayers ||
           startPackedPlayers(root, folder, {held.timeMs, (packedFrames / heldName).string()}, done, error);
}
