// h7 pack: the presentation made ready to publish as one ZIP archive: the
// files it reaches, the players that are built, a README.txt and a listing,
// checked by unpacking and capturing it before it is called done.
#include "media/presentation_files.h"
#include "platform/file_write.h"
#include "platform/process.h"
#include "script/authoring.h"
#include "tools/h7/check/script_checker.h"
#include "tools/h7/commands.h"
#include "tools/h7/common/options.h"
#include "tools/h7/pack/archive_check.h"
#include "tools/h7/pack/pack_contents.h"
#include "tools/h7/pack/zip_archive.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr const char* about =
    "usage: h7 pack [-C DIR] -o NAME.zip [--force] [--windows-player FILE]\n"
    "               [--linux-player FILE] [--web-player DIR] [--no-player-start]\n"
    "\n"
    "Makes the presentation in DIR ready to publish: NAME.zip holds a folder NAME\n"
    "with exactly the files the presentation reaches (its script, the worlds and\n"
    "pictures the script names, the maps inside those worlds, and the player's\n"
    "fixed files), each under the spelling the content uses, so that players on\n"
    "case-sensitive file systems and over HTTP find it; the players that are\n"
    "built (helix7.exe, helix7 for Linux, the browser player: index.html with\n"
    "mp3_pieces.js, service_worker.js, helix7.js, helix7.wasm, files.txt, the list\n"
    "of files the page fetches, and hashes.txt, their SHA-256, by which the page\n"
    "keeps them for visits without the network);\n"
    "README.txt, telling how to play it; CONTENTS.txt, listing every file's size.\n"
    "\n"
    "h7 check runs first: on a problem nothing is packed, unless --force.\n"
    "Before it is called done the archive is read back, unpacked into a temporary\n"
    "folder and captured at three times, each frame compared with the same frame\n"
    "of DIR. Then, where wine is installed with Xvfb, xdotool and xwininfo, the\n"
    "unpacked helix7.exe is started in a window on a display of its own, must\n"
    "write a screenshot of a frame (S) and end with status 0 on Escape; where\n"
    "chromium and python3 are installed, the unpacked index.html is served on\n"
    "127.0.0.1 and opened headless, answered \"ok\" in its start-up box, and must\n"
    "draw frames without showing a message, its picture held inside the first\n"
    "blur window (or at the show's middle) like the frame captured there. A\n"
    "player whose programs are missing\n"
    "is named as not started. A failing check leaves no archive.\n";

constexpr const char* after =
    "\n"
    "The players are looked for beside h7 (helix7), in ../build-win (helix7.exe)\n"
    "and in ../build-web (index.html, mp3_pieces.js, service_worker.js, helix7.js,\n"
    "helix7.wasm) from\n"
    "h7's folder;\n"
    "each one not found is named as left out. Paths are relative to the\n"
    "directory h7 was started in. Exit status 1 when nothing was packed or the\n"
    "check failed.\n";

struct PackOptions {
    std::string directory = ".";
    std::string output;
    bool force = false;
    bool noPlayerStart = false;
    Players players;
};

Players builtPlayers() {
    const fs::path tools = fs::path(platform::thisProgramPath()).parent_path();
    return {(tools / "../build-win/helix7.exe").lexically_normal().string(), (tools / "helix7").string(),
            (tools / "../build-web").lexically_normal().string()};
}

// Runs h7 check's checks; the files they reach, or nothing when there is a
// problem and no --force (after printing every finding).
std::optional<std::vector<ReachedFile>> checkedContent(bool force) {
    std::vector<Finding> findings;
    std::vector<ReachedFile> reached;
    if (!checkScript(scriptFile, true, findings, &reached)) return std::nullopt;
    int problems = 0;
    for (const Finding& finding : findings) {
        std::fprintf(stderr, "%s\n", finding.text().c_str());
        problems += finding.warning ? 0 : 1;
    }
    if (problems > 0 && !force) {
        std::fprintf(stderr, "h7 pack: h7 check found %d problem%s (above); nothing packed (--force packs anyway)\n",
                     problems, problems == 1 ? "" : "s");
        return std::nullopt;
    }
    return reached;
}

}  // namespace

int runPack(int argc, char** argv) {
    PackOptions options;
    options.players = builtPlayers();
    const Option table[] = {
        text("-C", "DIR", "the presentation's folder (default: the current directory)", options.directory),
        text("-o", "NAME.zip", "the archive to write (replaced when it exists)", options.output),
        flag("--force", "pack even when h7 check finds problems; missing files are left out", options.force),
        text("--windows-player", "FILE", "helix7.exe to pack", options.players.windowsExe),
        text("--linux-player", "FILE", "the Linux helix7 to pack", options.players.linux),
        text("--web-player", "DIR", "the folder of the browser player to pack", options.players.webFolder),
        flag("--no-player-start", "check the archive without starting the packed helix7.exe and page",
             options.noPlayerStart),
    };
    const Command command{.name = "pack", .about = about, .options = table, .after = after};
    if (const std::optional<int> status = readArguments(command, argc, argv)) return *status;
    if (options.output.empty()) return usageError("pack", "missing -o NAME.zip");
    const fs::path output = fs::absolute(options.output);
    const std::string folder = output.stem().string();
    const std::string h7 = platform::thisProgramPath();
    for (std::string* path : {&options.players.windowsExe, &options.players.linux, &options.players.webFolder})
        *path = fs::absolute(*path).string();
    if (!enterDirectory(options.directory)) return exitInputFailure;
    const std::string source = fs::current_path().string();

    const std::optional<std::vector<ReachedFile>> reached = checkedContent(options.force);
    if (!reached) return exitInputFailure;
    std::vector<ZipEntry> entries;
    std::vector<std::string> leftOut;
    const int32_t showLengthMs = readScriptShowFacts(scriptFile).endMs;
    addReachedFiles(*reached, entries, leftOut);
    addPlayers(options.players, entries, leftOut);
    entries.push_back(readme(folder, entries, showLengthMs));
    entries.push_back(listing(entries));
    for (ZipEntry& entry : entries) entry.name = folder + "/" + entry.name;
    for (const std::string& what : leftOut) std::fprintf(stderr, "h7 pack: left out: %s\n", what.c_str());

    std::string archive;
    std::string failure;
    if (!writeZip(entries, archive, failure)) {
        std::fprintf(stderr, "h7 pack: cannot pack: %s\n", failure.c_str());
        return exitInputFailure;
    }
    // Written under a temporary name and checked there, so that NAME.zip is
    // either the checked archive or left as it was.
    const std::string temporary = platform::createUniqueFile(output.string() + ".part", failure);
    std::error_code error;
    if (temporary.empty() || !platform::writeWholeFile(temporary.c_str(), {archive}, failure)) {
        std::fprintf(stderr, "h7 pack: cannot write %s: %s\n", output.c_str(), failure.c_str());
        if (!temporary.empty()) fs::remove(temporary, error);
        return exitInputFailure;
    }
    std::vector<std::string> done;
    if (!checkArchive(temporary, folder, source, showLengthMs, h7, !options.noPlayerStart, done, failure)) {
        fs::remove(temporary, error);
        std::fprintf(stderr, "h7 pack: the archive failed its check, nothing written: %s\n", failure.c_str());
        return exitInputFailure;
    }
    fs::rename(temporary, output, error);
    if (error) {
        std::fprintf(stderr, "h7 pack: cannot write %s: %s\n", output.c_str(), error.message().c_str());
        fs::remove(temporary, error);
        return exitInputFailure;
    }
    for (const std::string& step : done) std::printf("checked: %s\n", step.c_str());
    std::printf("%s: %zu files, %zu bytes\n", output.c_str(), entries.size(), archive.size());
    return exitSuccess;
}
