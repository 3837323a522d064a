// What "h7 pack" puts into a presentation's archive: the files the
// presentation reaches under the spelling its content uses, the players that
// are built, a README.txt and a listing of it all with sizes.
#pragma once
#include "tools/h7/check/script_checker.h"
#include "tools/h7/pack/zip_archive.h"

#include <cstdint>
#include <string>
#include <vector>

// The archive name for a file the content names ("data\Pictures/x.JPG" as
// "data/Pictures/x.JPG"): empty when the name leaves the presentation's
// folder (an absolute path, a drive letter or "..").
std::string archiveName(const std::string& named);

// Appends every file in `reached` that was found, once per spelling the
// content uses, read from where the player opens it, the current folder
// being the presentation's. A file outside that folder (named by an absolute
// path or through "..", or reached through a symbolic link that leads out)
// is never packed: it goes to `outside`, with the script's line that uses
// it. Every other file left out (missing, unreadable) is added to `leftOut`
// with why.
void addReachedFiles(const std::vector<ReachedFile>& reached, std::vector<ZipEntry>& entries,
                     std::vector<std::string>& leftOut, std::vector<std::string>& outside);

// The top folder of an archive written as `output`: its file name without
// the extension, only letters, digits, '-', '_' and '.' (never leading),
// whatever the path holds; "presentation" when nothing is left.
std::string archiveFolder(const std::string& output);

// Where the built players are; an empty or missing one is left out.
struct Players {
    std::string windowsExe;  // helix7.exe
    std::string linux;       // helix7 for Linux
    std::string webFolder;   // the browser player's folder (webPlayerFiles)
};

// The browser player's files, as make web builds them into its folder.
inline constexpr const char* webPlayerFiles[] = {"index.html", "mp3_pieces.js", "file_list.js", "service_worker.js",
                                                 "helix7.js",  "helix7.wasm"};

// Appends the players that exist, and to `leftOut` each one that does not.
// `entries` holds the presentation's files when called: with the browser
// player go files.txt, the list of them its page fetches (one name a line,
// sorted), so that the page plays exactly what was packed, and hashes.txt,
// the SHA-256 of the page's files and of those (sha256sum's lines), by which
// its service worker keeps them for visits without the network.
void addPlayers(const Players& players, std::vector<ZipEntry>& entries, std::vector<std::string>& leftOut);

// README.txt for the archive named `title`, telling how to run what `entries`
// hold on each system, the keys and the presentation's length `lengthMs`.
ZipEntry readme(const std::string& title, const std::vector<ZipEntry>& entries, int32_t lengthMs);

// CONTENTS.txt: every entry with its size in bytes, and the total.
ZipEntry listing(const std::vector<ZipEntry>& entries);

// The packages the Linux player needs, as Debian and Ubuntu name them.
extern const char* const linuxPlayerPackages;
