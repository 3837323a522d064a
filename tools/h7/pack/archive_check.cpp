#include "tools/h7/pack/archive_check.h"

#include "media/presentation_files.h"
#include "platform/file_bytes.h"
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
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    std::string path;  // empty when it could not be made, and `failure` says why
    std::string failure;
};

bool unpack(const std::vector<ZipEntry>& entries, const fs::path& into, std::string& error) {
    for (const ZipEntry& entry : entries) {
        const fs::path relative = fs::path(entry.name).lexically_normal();
        if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
            error = entry.name + ": a name outside the archive's folder";
            return false;
        }
        const fs::path target = into / relative;
        std::error_code failure;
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

// Runs `h7 capture` on the presentation in `directory`, writing the frames at
// `frameTimes` into `frames`; its output goes to `log`.
bool capture(const std::string& h7, const std::vector<int>& frameTimes, const std::string& directory,
             const std::string& frames, const std::string& log, std::string& error) {
    std::string times;
    for (const int time : frameTimes) times += (times.empty() ? "" : ",") + std::to_string(time);
    const std::string last = std::to_string(frameTimes.back());
    platform::ProcessStart request;
    request.arguments = {h7, "capture", "-C", directory, "--fps", "10", "--to", last, "--at", times, "--frames", frames};
    request.outputFile = log;
    request.appendOutput = true;
    platform::Process child;
    std::string failure;
    if (!child.start(request, failure)) {
        error = "cannot start " + h7 + ": " + failure;
        return false;
    }
    const platform::ProcessEnd end = child.wait();
    if (end.succeeded()) return true;
    const FileBytes said = readWholeFile(log.c_str());
    error = "capturing " + directory + " failed (" + end.text() + "):\n" + std::string(said.text());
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
    const fs::path served = root / "unpacked";
    // Braces run them in order; each failure is told, the page's after the exe's.
    std::string failures;
    for (const PlayerRun& run : {runPackedExe((served / folder).string(), exeWork.string()),
                                 runPackedPage(served.string(), folder, pageWork.string(), held)}) {
        if (run.outcome == PlayerRun::Outcome::failed)
            failures += (failures.empty() ? "" : "\n") + run.said;
        else
            done.push_back(run.said);
    }
    error = failures;
    return failures.empty();
}

std::string bytesOf(const fs::path& path) {
    const FileBytes file = readWholeFile(path.c_str());
    return std::string(file.text());
}

}  // namespace

int pageHoldTimeMs(const std::string& script, int32_t showLengthMs) {
    const ParsedScript parsed = parseScript(script);
    double first = -1.0;
    for (const ScriptLine& line : parsed.lines) {
        if (!line.keyword || line.problem != LineProblem::none || line.keyword->code != EventCode::blurScene) continue;
        double start = 0.0, end = 0.0;
        for (int k = 0; k < line.keyword->valueCount && size_t(k) < line.values.size(); ++k) {
            if (line.keyword->values[k].field == Field::start) start = line.values[k].number;
            if (line.keyword->values[k].field == Field::end) end = line.values[k].number;
        }
        const double middle = (start + end) * 500.0;
        if (end > start && start >= 0.0 && middle < showLengthMs && (first < 0.0 || middle < first)) first = middle;
    }
    return first >= 0.0 ? int(first) : showLengthMs / 2;
}

std::vector<int> comparedFrameTimes(int32_t showLengthMs) {
    // In the sample: the title world and its card, the gallery with its
    // texture maps, a masked picture over a world.
    const std::vector<int> sampleTimes = {10000, 36000, 70000};
    if (showLengthMs > sampleTimes.back()) return sampleTimes;
    const int length = std::max(showLengthMs, 4);
    return {length / 4, length / 2, length * 3 / 4};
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
    if (!readZip(std::string(archive.text()), entries, error)) return false;
    done.push_back("read back " + std::to_string(entries.size()) + " files, each matching its CRC-32");

    const TemporaryFolder temporary;
    if (temporary.path.empty()) {
        error = "cannot make a temporary folder: " + temporary.failure;
        return false;
    }
    const fs::path root = temporary.path;
    if (!unpack(entries, root / "unpacked", error)) return false;
    const fs::path unpacked = root / "unpacked" / folder;
    if (!fs::exists(unpacked / "data")) {
        error = "the archive holds no " + folder + "/data folder";
        return false;
    }
    done.push_back("unpacked into " + unpacked.string());

    const fs::path packedFrames = root / "packed-frames";
    const fs::path sourceFrames = root / "source-frames";
    const std::string log = (root / "capture.log").string();
    std::vector<int> frameTimes = comparedFrameTimes(showLengthMs);
    const FileBytes script = readWholeFile(platform::resolveWindowsPath((unpacked / scriptFile).string()).path.c_str());
    const HeldFrame held{pageHoldTimeMs(std::string(script.text()), showLengthMs), ""};
    if (std::find(frameTimes.begin(), frameTimes.end(), held.timeMs) == frameTimes.end()) {
        frameTimes.push_back(held.timeMs);
        std::sort(frameTimes.begin(), frameTimes.end());
    }
    if (!capture(h7, frameTimes, unpacked.string(), packedFrames.string(), log, error) ||
        !capture(h7, frameTimes, sourceDirectory, sourceFrames.string(), log, error))
        return false;
    int compared = 0;
    for (const fs::directory_entry& frame : fs::directory_iterator(sourceFrames)) {
        const fs::path twin = packedFrames / frame.path().filename();
        if (!fs::exists(twin) || bytesOf(twin) != bytesOf(frame.path())) {
            error = "frame " + frame.path().filename().string() +
                    " of the unpacked presentation differs from the source's: a file is missing or changed";
            return false;
        }
        ++compared;
    }
    if (compared != int(frameTimes.size())) {
        error = "the capture wrote " + std::to_string(compared) + " frames, not " + std::to_string(frameTimes.size());
        return false;
    }
    done.push_back("captured the unpacked presentation at " + std::to_string(compared) +
                   " times; every frame equals the source's");
    char heldName[32];
    std::snprintf(heldName, sizeof heldName, "%07d.ppm", held.timeMs);
    return !startPlayers ||
           startPackedPlayers(root, folder, {held.timeMs, (packedFrames / heldName).string()}, done, error);
}
