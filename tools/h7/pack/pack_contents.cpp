/*
 * Turns the list of files a presentation reaches into archive entries, then adds the players and
 * the generated text files. The functions share one vector of entries and depend on their order:
 * addReachedFiles, addPlayers, readme, listing, since each takes what it finds there as the result
 * of the steps before it. Entry names carry no top folder at this stage. A file's bytes are read
 * into memory as it is added, and one that cannot be read becomes a line in `leftOut` instead of
 * an entry.
 */
#include "tools/h7/pack/pack_contents.h"

#include "media/presentation_files.h"
#include "platform/file_bytes.h"
#include "tools/h7/common/path_within.h"
#include "tools/h7/pack/sha256.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

// A const at namespace scope is local to its file unless declared extern, so this definition needs
// the header's extern declaration to come before it.
const char* const linuxPlayerPackages = "libsdl2-2.0-0 libmpg123-0 libjpeg62-turbo libgl1 libglu1-mesa";

namespace {

// Names are compared exactly, case included, so data/A.jpg and data/a.jpg count as two files.
bool hasEntry(const std::vector<ZipEntry>& entries, const std::string& name) {
    return std::any_of(entries.begin(), entries.end(), [&](const ZipEntry& entry) { return entry.name == name; });
}

// The bytes of `path`, or false after adding to `leftOut` why not.
bool readInto(const std::string& path, const std::string& what, std::string& bytes, std::vector<std::string>& leftOut) {
    const FileBytes file = readWholeFile(path.c_str());
    if (!file.result.ok()) {
        leftOut.push_back(what + " (" + path + ": " + file.result.detail + ")");
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(file.data()), file.size);
    return true;
}

void addFile(const std::string& path, const std::string& name, bool executable, const std::string& what,
             std::vector<ZipEntry>& entries, std::vector<std::string>& leftOut) {
    ZipEntry entry{name, {}, executable};
    if (readInto(path, what, entry.bytes, leftOut)) entries.push_back(std::move(entry));
}

// hashes.txt: every file the page fetches but the service worker itself,
// which the browser checks on its own.
ZipEntry webHashes(const std::vector<ZipEntry>& entries, const std::vector<std::string>& presentation) {
    // These are webPlayerFiles without service_worker.js, plus files.txt. A new page file has to
    // be added here as well, or it gets no hash.
    std::vector<std::string> fetched = {"index.html", "mp3_pieces.js", "file_list.js", "helix7.js", "helix7.wasm",
                                        "files.txt"};
    fetched.insert(fetched.end(), presentation.begin(), presentation.end());
    std::string text;
    for (const std::string& name : fetched) {
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const ZipEntry& e) { return e.name == name; });
        if (entry != entries.end()) text += sha256Hex(entry->bytes) + "  " + name + "\n";
    }
    return {"hashes.txt", text, false};
}

}  // namespace

std::string archiveName(const std::string& named) {
    if (named.empty() || named[0] == '/' || (named.size() > 1 && named[1] == ':')) return {};
    std::string name;
    size_t start = 0;
    // After a trailing slash, as in "data/", `start` equals the size: substr then gives an empty
    // component, which is skipped, and the next step ends the loop.
    while (start <= named.size()) {
        size_t end = named.find('/', start);
        if (end == std::string::npos) end = named.size();
        const std::string component = named.substr(start, end - start);
        // Refused wherever it stands, so even "data/../x.jpg", which stays inside, gives an empty
        // name. Empty and "." components are merely dropped: "data//./x.jpg" gives "data/x.jpg".
        if (component == "..") return {};
        if (!component.empty() && component != ".") name += (name.empty() ? "" : "/") + component;
        start = end + 1;
    }
    return name;
}

namespace {

// "data/errortest.qms:12: NAME", or "NAME (a file the player always reads)".
std::string usedWhere(const ReachedFile& file) {
    if (file.line == 0) return file.named + " (a file the player always reads)";
    return std::string(scriptFile) + ":" + std::to_string(file.line) + ": " + file.named;
}

// Where a found file's links lead, when that is out of the current folder.
std::string linkedOut(const ReachedFile& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The folder is resolved as well as the file, so that a presentation folder which is itself
    // reached through a link does not make its own files look outside.
    const fs::path folder = fs::canonical(".", error);
    const fs::path real = fs::canonical(file.path, error);
    if (error || pathWithin(real, folder)) return "";
    return real.string();
}

}  // namespace

void addReachedFiles(const std::vector<ReachedFile>& reached, std::vector<ZipEntry>& entries,
                     std::vector<std::string>& leftOut, std::vector<std::string>& outside) {
    for (const ReachedFile& file : reached) {
        const std::string name = archiveName(file.named);
        // The name is judged before existence, so a missing file named outside the folder still
        // counts as outside. linkedOut is asked only about found files, as canonical needs a path
        // that exists.
        if (name.empty()) {
            outside.push_back(usedWhere(file) + " lies outside the presentation's folder");
        } else if (const std::string target = file.found ? linkedOut(file) : ""; !target.empty()) {
            outside.push_back(usedWhere(file) + " is a symbolic link out of the presentation's folder, to " + target);
        } else if (!file.found) {
            leftOut.push_back(file.named + " (missing)");
        } else if (!hasEntry(entries, name)) {
            // The bytes come from `path`, the entry's name from the content's spelling: one file
            // on disk used under two spellings is packed twice, a repeated spelling once.
            addFile(file.path, name, false, file.named, entries, leftOut);
        }
    }
}

std::string archiveFolder(const std::string& output) {
    const size_t separator = output.find_last_of("/\\");
    std::string name = output.substr(separator == std::string::npos ? 0 : separator + 1);
    // Only the last extension goes: "my show.v2.zip" becomes "my show.v2" and, below, "myshow.v2".
    // A dot in first place starts no extension, so ".zip" ends as "zip".
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    std::string folder;
    for (const char c : name) {
        // The cast is needed because isalnum is undefined for the negative values a char can hold,
        // such as bytes of UTF-8 letters.
        const bool safe = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        if (safe && !(c == '.' && folder.empty())) folder += c;
    }
    return folder.empty() ? "presentation" : folder;
}

void addPlayers(const Players& players, std::vector<ZipEntry>& entries, std::vector<std::string>& leftOut) {
    namespace fs = std::filesystem;
    std::vector<std::string> presentation;
    // Copied before any player is added, so that files.txt names none of them.
    for (const ZipEntry& entry : entries) presentation.push_back(entry.name);
    std::sort(presentation.begin(), presentation.end());
    std::string fileList;
    for (const std::string& name : presentation) fileList += name + "\n";

    std::error_code error;
    if (fs::is_regular_file(players.windowsExe, error))
        addFile(players.windowsExe, "helix7.exe", true, "the Windows player", entries, leftOut);
    else
        leftOut.push_back("the Windows player (no " + players.windowsExe + "; make windows builds it)");
    if (fs::is_regular_file(players.linux, error))
        addFile(players.linux, "helix7", true, "the Linux player", entries, leftOut);
    else
        leftOut.push_back("the Linux player (no " + players.linux + "; make build builds it)");
    const fs::path web = players.webFolder;
    // The browser player goes in whole or not at all: the first missing file returns before any is
    // added, and then files.txt and hashes.txt are not made either.
    for (const char* file : webPlayerFiles) {
        if (!fs::is_regular_file(web / file, error)) {
            leftOut.push_back("the browser player (no " + std::string(file) + " in " + players.webFolder +
                              "; make web builds it)");
            return;
        }
    }
    for (const char* file : webPlayerFiles)
        addFile((web / file).string(), file, false, "the browser player", entries, leftOut);
    // files.txt has to be among the entries before webHashes runs, which looks there for its
    // bytes.
    entries.push_back({"files.txt", fileList, false});
    entries.push_back(webHashes(entries, presentation));
}

ZipEntry readme(const std::string& title, const std::vector<ZipEntry>& entries, int32_t lengthMs) {
    char length[64];
    // 187500 ms gives "3:07": 187500 / 60000 is 3 and 187 % 60 is 7, the half second being
    // dropped. There is no hours field, so minutes run past 59.
    std::snprintf(length, sizeof length, "%d:%02d", lengthMs / 60000, lengthMs / 1000 % 60);
    std::string text = title + ": a helix7 presentation, " + length + " (minutes:seconds) long.\n\nTo play it:\n";
    if (hasEntry(entries, "helix7.exe"))
        text += "- Windows: open helix7.exe in this folder. A start-up box asks how to show it.\n";
    if (hasEntry(entries, "helix7"))
        text += std::string("- Linux: run ./helix7 in this folder (or ./helix7 --window). It needs the\n"
                            "  packages ") + linuxPlayerPackages + "\n  (Debian, Ubuntu: sudo apt install ...).\n";
    if (hasEntry(entries, "index.html"))
        text += "- Browser: serve this folder over HTTP, for example with\n"
                "  python3 -m http.server, and open index.html from it.\n";
    text += "- With helix7 installed: helix7 FOLDER, FOLDER being this one.\n"
            "\n"
            "Keys: Escape ends, P pauses, F (held) skips forward, Space shows the console,\n"
            "B switches the blur preview, S writes a screenshot.\n"
            "\n"
            "The files are listed with their sizes in CONTENTS.txt.\n";
    return {"README.txt", text, false};
}

ZipEntry listing(const std::vector<ZipEntry>& entries) {
    std::string text;
    size_t total = 0;
    char line[600];
    for (const ZipEntry& entry : entries) {
        std::snprintf(line, sizeof line, "%12zu  %s\n", entry.bytes.size(), entry.name.c_str());
        text += line;
        total += entry.bytes.size();
    }
    // The total leaves out CONTENTS.txt, which is still being written and is not among the
    // entries.
    std::snprintf(line, sizeof line, "%12zu  in %zu files\n", total, entries.size());
    return {"CONTENTS.txt", text + line, false};
}
