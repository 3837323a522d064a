#include "tools/h7/pack/archive_check.h"

#include "platform/file_bytes.h"
#include "tools/h7/pack/zip_archive.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// The title world and its card, the gallery with its texture maps, a masked
// picture over a world.
const std::vector<int> comparedFrameTimes = {10000, 36000, 70000};

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed with
// everything in it when the check ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "h7-pack-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    std::string path;  // empty when it could not be made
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
        std::ofstream out(target, std::ios::binary);
        out.write(entry.bytes.data(), std::streamsize(entry.bytes.size()));
        out.close();
        if (failure || !out) {
            error = "cannot unpack " + target.string();
            return false;
        }
        if (entry.executable) fs::permissions(target, fs::perms::owner_exec, fs::perm_options::add, failure);
    }
    return true;
}

// Runs `h7 capture` on the presentation in `directory`, writing the compared
// frames into `frames`; its output goes to `log`.
bool capture(const std::string& h7, const std::string& directory, const std::string& frames, const std::string& log,
             std::string& error) {
    std::string times;
    for (const int time : comparedFrameTimes) times += (times.empty() ? "" : ",") + std::to_string(time);
    const std::string last = std::to_string(comparedFrameTimes.back());
    std::vector<std::string> words = {h7,    "capture", "-C",     directory, "--fps",  "10",
                                      "--to", last,      "--at",  times,     "--frames", frames};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int failure = posix_spawn(&child, h7.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        error = "cannot start " + h7 + ": " + std::strerror(failure);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    const FileBytes said = readWholeFile(log.c_str());
    error = "capturing " + directory + " failed:\n" + std::string(said.text());
    return false;
}

std::string bytesOf(const fs::path& path) {
    const FileBytes file = readWholeFile(path.c_str());
    return std::string(file.text());
}

}  // namespace

bool checkArchive(const std::string& archivePath, const std::string& folder, const std::string& sourceDirectory,
                  const std::string& h7, std::vector<std::string>& done, std::string& error) {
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
        error = std::string("cannot make a temporary folder: ") + std::strerror(errno);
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
    if (!capture(h7, unpacked.string(), packedFrames.string(), log, error) ||
        !capture(h7, sourceDirectory, sourceFrames.string(), log, error))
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
    if (compared != int(comparedFrameTimes.size())) {
        error = "the capture wrote " + std::to_string(compared) + " frames, not " +
                std::to_string(comparedFrameTimes.size());
        return false;
    }
    done.push_back("captured the unpacked presentation at " + std::to_string(compared) +
                   " times; every frame equals the source's");
    return true;
}
