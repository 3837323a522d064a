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
#include "tools/h7/common/path_within.h"
#include "tools/h7/pack/archive_check.h"
#include "tools/h7/pack/pack_contents.h"
#include "tools/h7/pack/zip_archive.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// The browser player's six files are spelled out here and again in `after`, so a change to
// webPlayerFiles has to be made in both texts by hand. files.txt and hashes.txt are not in that
// array, since addPlayers generates them.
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
    "mp3_pieces.js, file_list.js, service_worker.js, helix7.js, helix7.wasm,\n"
    "files.txt, the list of files the page fetches, and hashes.txt, their SHA-256,\n"
    "by which the page keeps them for visits without the network);\n"
    "README.txt, telling how to play it; CONTENTS.txt, listing every file's size.\n"
    "\n"
    "h7 check runs first: on a problem nothing is packed, unless --force. A file\n"
    "the presentation uses outside DIR (named by an absolute path or through\n"
    "\"..\", or a symbolic link that leads out of DIR) is never packed: it refuses\n"
    "the pack, --force or not, each such file listed with the script's line that\n"
    "uses it. NAME.zip is never written inside DIR/data nor over a file the\n"
    "presentation uses, and the folder in it is named after NAME, with anything\n"
    "but letters, digits, '-', '_' and '.' removed.\n"
    "Before it is called done the archive is read back and unpacked into a\n"
    "temporary folder, h7 check must say the same of it as of DIR, and it is\n"
    "captured at three frame times of a 10 fps capture, each frame compared with\n"
    "the same frame of DIR. Then, where wine is installed with Xvfb, xdotool and\n"
    "xwininfo, the unpacked helix7.exe is started in a window on a display of its\n"
    "own, must write a screenshot of a frame (S) and end with status 0 on Escape;\n"
    "where chromium and python3 are installed, the unpacked index.html is served on\n"
    "127.0.0.1 and opened headless, answered \"ok\" in its start-up box, and must\n"
    "draw frames without showing a message, its picture held inside the first\n"
    "blur window (or at the show's middle) like the frame captured there. A\n"
    "player whose programs are missing is named as not started. A failing check\n"
    "leaves no archive and names the step that failed.\n";

constexpr const char* after =
    "\n"
    "The players are looked for beside h7 (helix7), in ../build-win (helix7.exe)\n"
    "and in ../build-web (index.html, mp3_pieces.js, file_list.js,\n"
    "service_worker.js, helix7.js, helix7.wasm) from h7's folder;\n"
    "each one not found is named as left out. Paths are relative to the\n"
    "directory h7 was started in. Exit status 1 when nothing was packed or the\n"
    "check failed.\n";

// What the command line sets. An empty `output` marks a missing -o, which has no default;
// `players` starts empty here and gets its defaults from builtPlayers.
struct PackOptions {
    std::string directory = ".";
    std::string output;
    bool force = false;
    bool noPlayerStart = false;
    Players players;
};

// The players' default places, worked out from where the h7 program lies and not from the current
// directory: for /src/build/h7 they are /src/build-win/helix7.exe, /src/build/helix7 and
// /src/build-web. Nothing is looked up on disk here; addPlayers finds out which exist.
Players builtPlayers() {
    const fs::path tools = fs::path(platform::thisProgramPath()).parent_path();
    return {(tools / "../build-win/helix7.exe").lexically_normal().string(), (tools / "helix7").string(),
            (tools / "../build-web").lexically_normal().string()};
}

// Runs h7 check's checks and prints every finding; the files they reach
// (nothing when the script cannot be read), and in `problems` how many
// findings were problems.
std::optional<std::vector<ReachedFile>> checkedContent(int& problems) {
    std::vector<Finding> findings;
    std::vector<ReachedFile> reached;
    // Only a false from checkScript gives nullopt, which ends the pack even with --force. Findings
    // alone still return the reached files, and runPack weighs the count later.
    if (!checkScript(scriptFile, true, findings, &reached)) return std::nullopt;
    for (const Finding& finding : findings) {
        std::fprintf(stderr, "%s\n", finding.text().c_str());
        // Warnings are printed but not counted: three findings, one of them a warning, add 2. The
        // count is added to what the caller passed in, so that has to start at 0.
        problems += finding.warning ? 0 : 1;
    }
    return reached;
}

// Why the archive may not be written at `output`, or "": inside the
// presentation's data folder (the current one's), or over a file it uses.
std::string outputRefusal(const fs::path& output, const std::vector<ReachedFile>& reached) {
    std::error_code error;
    // "data" is taken from the current folder, so runPack must have entered DIR before this is
    // called, and `output` must already be absolute and normalized for the comparisons to hold.
    const fs::path data = fs::absolute("data").lexically_normal();
    const fs::path realData = fs::weakly_canonical(data, error);
    // One comparison takes the paths as written, the other with links resolved, so that an output
    // reached through a link into data is refused too. weakly_canonical is used because the
    // archive need not exist yet.
    if (pathWithin(output, data) || pathWithin(fs::weakly_canonical(output, error), realData))
        return "it lies inside the presentation's data folder, whose files it would pack or replace";
    // Equal paths match even when no such file exists yet; equivalent also matches one file under
    // two names, such as a hard or symbolic link, and gives false when it cannot compare them.
    for (const ReachedFile& file : reached)
        if (fs::absolute(file.path).lexically_normal() == output || fs::equivalent(file.path, output, error))
            return "it is " + file.named + ", which the presentation uses";
    return "";
}

}  // namespace

int runPack(int argc, char** argv) {
    PackOptions options;
    // Set before the arguments are read, so that --windows-player, --linux-player and --web-player
    // replace these defaults instead of being overwritten by them.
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
    // The output and the players' paths are made absolute before enterDirectory changes what a
    // relative path means. Started in /home with -C show -o out.zip, the archive goes to
    // /home/out.zip and not to /home/show/out.zip.
    const fs::path output = fs::absolute(options.output).lexically_normal();
    const std::string folder = archiveFolder(options.output);
    const std::string h7 = platform::thisProgramPath();
    for (std::string* path : {&options.players.windowsExe, &options.players.linux, &options.players.webFolder})
        *path = fs::absolute(*path).string();
    if (!enterDirectory(options.directory)) return exitInputFailure;
    const std::string source = fs::current_path().string();

    int problems = 0;
    const std::optional<std::vector<ReachedFile>> reached = checkedContent(problems);
    if (!reached) return exitInputFailure;
    if (const std::string refused = outputRefusal(output, *reached); !refused.empty()) {
        std::fprintf(stderr, "h7 pack: cannot write the archive %s: %s\n", output.c_str(), refused.c_str());
        return exitInputFailure;
    }
    std::vector<ZipEntry> entries;
    std::vector<std::string> leftOut, outside;
    const int32_t showLengthMs = readScriptShowFacts(scriptFile).endMs;
    addReachedFiles(*reached, entries, leftOut, outside);
    // Tested apart from `problems` and ahead of it, so that --force has no say here.
    if (!outside.empty()) {
        for (const std::string& file : outside) std::fprintf(stderr, "h7 pack: %s\n", file.c_str());
        std::fprintf(stderr, "h7 pack: nothing packed: a published presentation holds only files inside its folder "
                             "(copy %s into it and name %s from there)\n",
                     outside.size() == 1 ? "the file" : "the files", outside.size() == 1 ? "it" : "them");
        return exitInputFailure;
    }
    if (problems > 0 && !options.force) {
        std::fprintf(stderr, "h7 pack: h7 check found %d problem%s (above); nothing packed (--force packs anyway)\n",
                     problems, problems == 1 ? "" : "s");
        return exitInputFailure;
    }
    // The order of these steps matters: addPlayers takes all entries so far for the presentation's
    // files, readme describes the players it finds among them, and listing counts what is there by
    // then, README.txt included but not CONTENTS.txt itself.
    addPlayers(options.players, entries, leftOut);
    entries.push_back(readme(folder, entries, showLengthMs));
    entries.push_back(listing(entries));
    // The folder is put in front last, because hasEntry and webHashes look entries up by bare
    // names such as index.html. For NAME show, that entry then becomes show/index.html.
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
    // An empty name means that no file was created, so there is nothing to remove; a failed write
    // can leave one behind, which has to go.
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
    // The temporary name is built from the output's own path, so both lie in one folder and a
    // rename can replace an older archive without copying any bytes.
    fs::rename(temporary, output, error);
    if (error) {
        // Printed before the removal below, which sets `error` anew and would lose the reason.
        std::fprintf(stderr, "h7 pack: cannot write %s: %s\n", output.c_str(), error.message().c_str());
        fs::remove(temporary, error);
        return exitInputFailure;
    }
    for (const std::string& step : done) std::printf("checked: %s\n", step.c_str());
    // The file count includes README.txt and CONTENTS.txt; the bytes are those of the ZIP itself,
    // not the total given in CONTENTS.txt.
    std::printf("%s: %zu files, %zu bytes\n", output.c_str(), entries.size(), archive.size());
    return exitSuccess;
}
