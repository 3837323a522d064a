// h7 pack: the archive holds exactly what the presentation reaches, under
// the spelling its content uses, with the players given; a problem refuses
// the pack; the archive's check catches damage.
#include "media/presentation_files.h"
#include "support/folder_snapshot.h"
#include "support/mp3_fixture.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"
#include "tools/h7/pack/archive_check.h"
#include "tools/h7/pack/pack_contents.h"
#include "tools/h7/pack/player_runs.h"
#include "tools/h7/pack/zip_archive.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source tree's own presentation. Tests change copies made by presentation(), never this
// folder, because expected names and bytes are read from it. `script` is relative to a
// presentation's folder, not to its data folder.
const fs::path sample = fs::path(HELIX7_SOURCE_DIR) / "data";
const std::string script = "data/errortest.qms";

// Every file in the presentation's `data` folder, as "data/..." names.
std::set<std::string> presentationFiles(const fs::path& data) {
    // A set, because its order is the sorted order that webFileList() and the hash list depend on.
    std::set<std::string> names;
    // Folders are passed over, since only files are expected in the archive. generic_string()
    // keeps forward slashes, as archive names have them.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file()) names.insert("data/" + fs::relative(entry.path(), data).generic_string());
    return names;
}

// The browser player's list of the files its page fetches, as make web
// writes it: one a line, sorted.
std::string webFileList(const std::set<std::string>& names) {
    // The order is the set's byte order, in which capitals come first: data/PICTURES/ goes before
    // data/pictures/.
    std::string list;
    for (const std::string& name : names) list += name + "\n";
    return list;
}

// A copy of the sample presentation in a folder of its own, its script
// changed by `edit` (from, to) when given; and small stand-ins for the
// players' files.
std::string presentation(const std::string& name, const std::string& from = "", const std::string& to = "") {
    // The folder is emptied first, so calling again with the same name gives a fresh copy and
    // drops whatever an earlier test or case left there.
    const std::string directory = testDirectory() + name;
    fs::remove_all(directory);
    fs::create_directories(directory);
    fs::copy(sample, directory + "/data", fs::copy_options::recursive);
    if (!from.empty()) {
        std::string text = readText(directory + "/" + script);
        // Only the first occurrence is replaced. A `from` that the script no longer contains fails
        // the test here; otherwise the case would go on with an unchanged script and prove
        // nothing. The second check keeps replace() from throwing on npos.
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        writeText(directory + "/" + script, text);
    }
    return directory;
}

// Runs once, during static initialisation, so testDirectory() has to work before main() starts the
// tests.
const std::string players = [] {
    const std::string directory = testDirectory() + "players/";
    fs::create_directories(directory + "web");
    writeText(directory + "helix7.exe", "MZ windows player");
    // The literal is split because a hex escape takes every hex digit that follows: in "\x7fELF"
    // the E would become part of the number.
    writeText(directory + "helix7", "\x7f" "ELF linux player");
    // Each web file holds its own name as its content, which lets a test tell from the bytes that
    // the right file was packed.
    for (const char* file : webPlayerFiles) writeText(directory + "web/" + file, file);
    return directory;
}();

// The stand-ins cannot run: the archive's check starts no player.
H7Result pack(const std::string& directory, const std::string& archive, const std::string& more = "") {
    // `more` comes last on the command line and carries extra options such as --force.
    return runH7("pack -C '" + directory + "' -o '" + archive + "' --no-player-start --windows-player " + players +
                 "helix7.exe --linux-player " + players + "helix7 --web-player " + players + "web " + more);
}

// Reads an archive into a map by entry name. A name stored twice would appear once here, with the
// later entry kept.
std::map<std::string, ZipEntry> entriesOf(const std::string& archive) {
    std::vector<ZipEntry> entries;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
    // functions.
    EXPECT_TRUE(readZip(readText(archive), entries, error)) << error;
    std::map<std::string, ZipEntry> byName;
    // The key is copied into the map before the assignment moves the entry, so taking the name
    // from the same object works.
    for (ZipEntry& entry : entries) byName[entry.name] = std::move(entry);
    return byName;
}

std::set<std::string> namesOf(const std::map<std::string, ZipEntry>& entries) {
    std::set<std::string> names;
    for (const auto& [name, entry] : entries) names.insert(name);
    return names;
}

// What an archive named show.zip holds besides the presentation itself. Tests add the data files
// to this set and compare for equality, so a new file in the archive has to be listed here as
// well.
const std::set<std::string> playerAndTextFiles = {
    "show/helix7.exe",  "show/helix7",   "show/index.html",  "show/mp3_pieces.js", "show/file_list.js",
    "show/service_worker.js", "show/helix7.js", "show/helix7.wasm", "show/files.txt", "show/hashes.txt",
    "show/README.txt",  "show/CONTENTS.txt"};

// The archive of the presentation in `directory` packed with every player:
// no finding, nothing left out, and the archive passed its check.
std::map<std::string, ZipEntry> packedClean(const std::string& directory) {
    // Any earlier show.zip goes first, so the entries returned can only come from this pack.
    const std::string archive = testDirectory() + "show.zip";
    fs::remove(archive);
    const H7Result result = pack(directory, archive);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "") << "no finding, nothing left out";
    // Status 0 alone would not do: a pack that leaves players out also ends with 0. The empty
    // standard error and this sentence show that nothing was dropped and that the frames were
    // compared.
    EXPECT_NE(result.out.find("every frame equals the source's"), std::string::npos) << result.out;
    return entriesOf(archive);
}

TEST(H7Pack, TheSampleIsPackedWhole) {
    const std::map<std::string, ZipEntry> entries = packedClean(presentation("sample"));
    // Equality in both directions: a file missing from the archive fails, and so does one too
    // many.
    std::set<std::string> expected = playerAndTextFiles;
    for (const std::string& file : presentationFiles(sample)) expected.insert("show/" + file);
    EXPECT_EQ(namesOf(entries), expected);
    EXPECT_EQ(entries.at("show/files.txt").bytes, webFileList(presentationFiles(sample)))
        << "the page fetches exactly the packed presentation";
    // hashes.txt as sha256sum writes it for every file the page fetches.
    const std::string unpacked = testDirectory() + "hashed/";
    // The archive is written out as files so that sha256sum gives the expected hashes
    // independently of h7's own code.
    fs::remove_all(unpacked);
    std::string names;
    for (const auto& [name, entry] : entries) {
        // Drops "show/", five characters: "show/data/1.mp3" becomes "data/1.mp3", the form the
        // names have in hashes.txt.
        const std::string path = unpacked + name.substr(5);
        fs::create_directories(fs::path(path).parent_path());
        writeText(path, entry.bytes);
    }
    // The order counts, because the two lists are compared byte for byte: the page's own files in
    // this order, then the presentation's files sorted.
    for (const char* name : {"index.html", "mp3_pieces.js", "file_list.js", "helix7.js", "helix7.wasm", "files.txt"})
        names += std::string(" ") + name;
    for (const std::string& file : presentationFiles(sample)) names += " " + file;
    // sha256sum prints names as they were given, so it runs inside the folder to get relative
    // ones. Its output file lands there too, but is not among the names hashed.
    ASSERT_EQ(runShellCommand("cd '" + shellPath(unpacked) + "' && sha256sum" + names + " > expected-hashes"), 0);
    EXPECT_EQ(entries.at("show/hashes.txt").bytes, readText(unpacked + "expected-hashes"));
    EXPECT_EQ(entries.at("show/data/textures/marble.jpg").bytes, readText((sample / "textures/marble.jpg").string()))
        << "a texture named only inside a world";
    EXPECT_TRUE(entries.at("show/helix7").executable);
    EXPECT_EQ(entries.at("show/index.html").bytes, "index.html");
    EXPECT_NE(entries.at("show/README.txt").bytes.find("3:06"), std::string::npos) << "the show's length";
    // Size and name as one line of the listing, the size padded to 12 characters. The number is
    // that of the sample's soundtrack and has to follow if that file is replaced.
    EXPECT_NE(entries.at("show/CONTENTS.txt").bytes.find("     3041070  data/1.mp3\n"), std::string::npos)
        << entries.at("show/CONTENTS.txt").bytes;
    for (const std::string& name : fileNames(testDirectory()))
        EXPECT_EQ(name.find(".part"), std::string::npos) << "no temporary file stays: " << name;
}

// A show begun with h7 new is short and names its end: it packs clean, its
// archive passes the check at times within it, and README.txt gives its
// length from endShow.
TEST(H7Pack, AShowMadeByNewIsPackedAndChecked) {
    const std::string directory = testDirectory() + "new-show";
    // The folder must be gone before h7 new, which is to make it.
    fs::remove_all(directory);
    const H7Result made = runH7("new '" + directory + "'");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::map<std::string, ZipEntry> entries = packedClean(directory);
    EXPECT_EQ(entries.at("show/files.txt").bytes, webFileList(presentationFiles(directory + "/data")));
    // The spaces on both sides keep a longer time such as 10:16 from matching.
    EXPECT_NE(entries.at("show/README.txt").bytes.find(" 0:16 "), std::string::npos)
        << entries.at("show/README.txt").bytes;
}

// One change to the sample's script and what it does to the archive. An empty `packed` means that
// no name is expected beyond those already there.
struct ScriptCase {
    const char* name;
    const char* from;  // the script's text changed...
    const char* to;    // ...into this
    std::vector<std::string> packed;     // in the archive besides the unchanged files
    std::vector<std::string> notPacked;  // not in the archive
};

TEST(H7Pack, PacksWhatTheScriptReachesUnderItsSpelling) {
    // In the first case the archive's name gets forward slashes but keeps the script's capitals.
    // In the third, end.jpg is packed twice, since another line of the script still names it in
    // lower case; the archive needs an entry for each spelling used.
    const ScriptCase cases[] = {
        {"backslashes and other case", "loadImage 0 data/pictures/title.jpg", "loadImage 0 data\\PICTURES\\Title.JPG",
         {"show/data/PICTURES/Title.JPG"}, {"show/data/pictures/title.jpg"}},
        {"a picture no longer used", "loadImage 3 data/pictures/porthole.jpg", "loadImage 3 data/pictures/end.jpg",
         {}, {"show/data/pictures/porthole.jpg"}},
        {"the same file under two spellings", "loadImage 3 data/pictures/porthole.jpg",
         "loadImage 3 data/Pictures/End.jpg", {"show/data/Pictures/End.jpg", "show/data/pictures/end.jpg"},
         {"show/data/pictures/porthole.jpg"}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = presentation("case", c.from, c.to);
        // A file in data/ that no content names: it shows that the pack follows references and
        // does not just take the folder.
        writeText(directory + "/data/unused.jpg", "present but named nowhere");
        const std::string archive = testDirectory() + "show.zip";
        const H7Result result = pack(directory, archive);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::map<std::string, ZipEntry> entries = entriesOf(archive);
        const std::set<std::string> names = namesOf(entries);
        EXPECT_EQ(names.count("show/data/unused.jpg"), 0u);
        // The expected list is built from the archive's names and not from the folder's, because
        // the two can differ: the folder has pictures/title.jpg where the archive has
        // PICTURES/Title.JPG.
        std::set<std::string> presentation;
        for (const std::string& name : names)
            if (name.rfind("show/data/", 0) == 0) presentation.insert(name.substr(5));
        EXPECT_EQ(entries.at("show/files.txt").bytes, webFileList(presentation)) << "the spellings packed";
        for (const std::string& name : c.packed) EXPECT_EQ(names.count(name), 1u) << name;
        for (const std::string& name : c.notPacked) EXPECT_EQ(names.count(name), 0u) << name;
    }
}

TEST(H7Pack, AMissingFileRefusesThePackUnlessForced) {
    const std::string directory =
        presentation("missing", "loadImage 3 data/pictures/porthole.jpg", "loadImage 3 data/pictures/gone.jpg");
    const std::string archive = testDirectory() + "show.zip";
    // Needed for the check further down that a refused pack leaves no archive: another test may
    // have written this same path.
    fs::remove(archive);
    const H7Result refused = pack(directory, archive);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("data/pictures/gone.jpg"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("nothing packed"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(archive));

    // The same folder and the same missing picture, so --force is the only difference between the
    // two runs.
    const H7Result forced = pack(directory, archive, "--force");
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("left out: data/pictures/gone.jpg (missing)"), std::string::npos) << forced.err;
    EXPECT_EQ(namesOf(entriesOf(archive)).count("show/data/pictures/gone.jpg"), 0u);
}

TEST(H7Pack, PlayersNotBuiltAreNamedAsLeftOut) {
    const std::string archive = testDirectory() + "show.zip";
    const H7Result result = runH7("pack -C '" + presentation("sample") + "' -o '" + archive +
                                  "' --windows-player none.exe --linux-player none --web-player none");
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* player : {"the Windows player", "the Linux player", "the browser player"})
        EXPECT_NE(result.err.find(std::string("left out: ") + player), std::string::npos) << result.err;
    const std::map<std::string, ZipEntry> entries = entriesOf(archive);
    // files.txt belongs to the browser player and goes with it: without the page nothing reads the
    // list.
    for (const char* player : {"show/helix7.exe", "show/helix7", "show/index.html", "show/files.txt"})
        EXPECT_EQ(entries.count(player), 0u) << player;
    EXPECT_EQ(entries.at("show/README.txt").bytes.find("Windows:"), std::string::npos);
}

// The archive of the sample, rewritten by `change` and checked.
std::string checkChanged(const std::function<void(std::vector<ZipEntry>&)>& change, bool& passed) {
    // Packed once and kept as bytes, as every call needs the same undamaged start. The folder
    // "sample" made here must stay in place, because the check below compares the archive with it.
    static const std::string packed = [] {
        const std::string archive = testDirectory() + "show.zip";
        EXPECT_EQ(pack(presentation("sample"), archive).status, 0);
        return readText(archive);
    }();
    std::vector<ZipEntry> entries;
    std::string error;
    EXPECT_TRUE(readZip(packed, entries, error)) << error;
    // Change the entries, then write them as a new zip: the archive stays well formed, so what the
    // check finds lies in the contents and not in the zip structure.
    change(entries);
    std::string archive;
    EXPECT_TRUE(writeZip(entries, archive, error)) << error;
    const std::string path = testDirectory() + "changed.zip";
    writeText(path, archive);
    // The check's captures run h7 as a child; as in runH7, the GL and sound
    // drivers it loads leave leak reports that are not ours.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::vector<std::string> done;
    passed = checkArchive(path, "show", (fs::path(testDirectory()) / "sample").string(), showEndMs, H7_BINARY, false,
                          done, error);
    return error;
}

TEST(H7Pack, TheCheckCatchesADamagedArchive) {
    bool passed = true;
    // The control: read and rewritten without a change, the archive passes. The failures below
    // therefore come from the change and not from the rewriting.
    EXPECT_EQ(checkChanged([](std::vector<ZipEntry>&) {}, passed), "");
    EXPECT_TRUE(passed) << "the archive as packed";

    const std::string error = checkChanged(
        [](std::vector<ZipEntry>& entries) {
            const auto gallery = std::find_if(entries.begin(), entries.end(), [](const ZipEntry& entry) {
                return entry.name == "show/data/textures/marble.jpg";
            });
            // Inside the lambda ASSERT leaves only the lambda, not the test; it keeps erase() from
            // being called with end().
            ASSERT_NE(gallery, entries.end());
            entries.erase(gallery);
        },
        passed);
    EXPECT_FALSE(passed) << "a texture map gone, h7 check misses it";
    // Both parts matter: the message says which step refused the archive, and the file's name
    // tells the user what is gone.
    EXPECT_NE(error.find("h7 check: the unpacked presentation is not the source"), std::string::npos) << error;
    EXPECT_NE(error.find("data/textures/marble.jpg"), std::string::npos) << error;

    const std::string changed = checkChanged(
        [](std::vector<ZipEntry>& entries) {
            // Another readable picture of the same name: h7 check is content, the frames are not.
            const auto named = [&](const char* name) {
                // Gives an iterator without testing for end(), so both names used below have to be
                // in the sample.
                return std::find_if(entries.begin(), entries.end(), [&](const ZipEntry& e) { return e.name == name; });
            };
            // The bytes are replaced and the name stays, so comparing lists of names could not
            // find this.
            named("show/data/textures/marble.jpg")->bytes = named("show/data/licht.jpg")->bytes;
        },
        passed);
    EXPECT_FALSE(passed) << "a texture map changed, its frames differ";
    EXPECT_NE(changed.find("comparing frames: frame "), std::string::npos) << changed;
    EXPECT_NE(changed.find("differs from the source's"), std::string::npos) << changed;
}

TEST(H7Pack, TheFramesComparedAreOnTheCapturesGridWithinTheShow) {
    // Lengths at the edges: 0 and 1 ms have room only for the frame at 0, while 30100 and 70001
    // are no whole number of seconds, so a time taken straight from the end could fall beside the
    // grid.
    for (const int32_t length : {35000, 30100, 16000, 250, 1, 0, 70001, 186000}) {
        const std::vector<int> times = comparedFrameTimes(length);
        ASSERT_FALSE(times.empty()) << length;
        for (size_t i = 0; i < times.size(); ++i) {
            // 1000 / checkFramesPerSecond is the distance between two captured frames in ms. A
            // time that is no multiple of it would have no captured frame to compare.
            EXPECT_EQ(times[i] % (1000 / checkFramesPerSecond), 0) << length << ": " << times[i];
            EXPECT_LE(times[i], length) << length;
            // Strictly rising, so no frame is compared twice, however short the show.
            if (i > 0) {
                EXPECT_GT(times[i], times[i - 1]) << length;
            }
        }
    }
}

// One attempt to get something in from outside or to write over the show, with the message that
// must refuse it.
struct HostileShow {
    const char* name;
    // Runs before the snapshot of the show is taken, so its own edits do not count as changes made
    // by the pack.
    std::function<void(const fs::path& show, const fs::path& outside)> make;
    std::string archive;  // -o, {show} and {outside} filled in
    std::string said;     // a line of standard error
};

// Shows that reach out of their folder, and archives aimed into the show:
// refused with every file named, nothing written, the show as it was.
TEST(H7Pack, NothingOutsideTheFolderIsPackedAndNothingOfTheShowIsWrittenOver) {
    const fs::path root = testDirectory() + "hostile";
    const std::string outsideLine = "data/errortest.qms:";
    const std::vector<HostileShow> cases = {
        {"a picture through ..",
         [](const fs::path& show, const fs::path&) {
             std::string text = readText((show / script).string());
             // 26 is the length of "data/pictures/porthole.jpg". The new path starts from the
             // show's folder, and `outside` is its sibling, so one ".." is enough to leave.
             text.replace(text.find("data/pictures/porthole.jpg"), 26, "../outside/porthole.jpg");
             writeText((show / script).string(), text);
         },
         "{outside}/show.zip", " ../outside/porthole.jpg lies outside the presentation's folder"},
        {"a picture by an absolute path",
         [](const fs::path& show, const fs::path& outside) {
             std::string text = readText((show / script).string());
             // The same picture as in the case before, now named by its full path, which holds no
             // ".." to look for.
             text.replace(text.find("data/pictures/porthole.jpg"), 26, (outside / "porthole.jpg").string());
             writeText((show / script).string(), text);
         },
         "{outside}/show.zip", " {outside}/porthole.jpg lies outside the presentation's folder"},
        {"a symbolic link out of data/",
         [](const fs::path& show, const fs::path& outside) {
             fs::remove(show / "data/pictures/porthole.jpg");
             // Here the script stays as it is and the name in it lies inside data/. Only following
             // the link shows that the file is elsewhere.
             fs::create_symlink(outside / "porthole.jpg", show / "data/pictures/porthole.jpg");
         },
         "{outside}/show.zip",
         " data/pictures/porthole.jpg is a symbolic link out of the presentation's folder, to {outside}/porthole.jpg"},
        {"the archive over the soundtrack", [](const fs::path&, const fs::path&) {}, "{show}/data/1.mp3",
         "h7 pack: cannot write the archive {show}/data/1.mp3: it lies inside the presentation's data folder, whose "
         "files it would pack or replace"},
        {"the archive inside data/", [](const fs::path&, const fs::path&) {}, "{show}/data/worlds/new.zip",
         "h7 pack: cannot write the archive {show}/data/worlds/new.zip: it lies inside the presentation's data "
         "folder"},
    };
    for (const HostileShow& c : cases) {
        SCOPED_TRACE(c.name);
        // Show and outside both lie below `root`, so this clears the two at once; both have to be
        // made anew after it.
        fs::remove_all(root);
        const fs::path show = presentation("hostile/show");
        const fs::path outside = root / "outside";
        fs::create_directories(outside);
        // The picture really exists, so a refusal is about where it lies and not about a missing
        // file.
        writeText((outside / "porthole.jpg").string(), "the author's private picture");
        c.make(show, outside);
        // Puts the real paths into a case's text: "{outside}/show.zip" becomes the full path of
        // show.zip in the outside folder. The inner loop runs until the placeholder is gone, so a
        // path must not contain the placeholder itself.
        const auto fill = [&](std::string text) {
            for (const auto& [name, path] : {std::pair{"{show}", show}, std::pair{"{outside}", outside}})
                for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, std::strlen(name), path);
            return text;
        };
        // Taken after make() and before the pack: the comparison at the end then covers the pack
        // alone.
        const std::map<std::string, std::string> before = folderSnapshot(show.string());
        const H7Result result = pack(show.string(), fill(c.archive));
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(fill(c.said)), std::string::npos) << result.err;
        // Covers the cases that aim at `outside`. For the two archives aimed into the show, the
        // comparison of snapshots has to tell.
        EXPECT_FALSE(fs::exists(outside / "show.zip"));
        EXPECT_EQ(folderSnapshot(show.string()), before) << "a file of the show changed";
    }
}

TEST(H7Pack, TheArchivesFolderIsASafeNameWhateverTheOutputsPath) {
    const std::string directory = testDirectory() + "safe-name";
    fs::remove_all(directory);
    ASSERT_EQ(runH7("new '" + directory + "'").status, 0);
    fs::create_directories(testDirectory() + "out");
    // On Linux a backslash is an ordinary character, so this is one odd file name inside out/. On
    // Windows it would separate folders, and an archive folder named after it could unpack above
    // its target.
    const std::string archive = testDirectory() + "out/..\\..\\e.zip";
    const H7Result result = pack(directory, archive);
    ASSERT_EQ(result.status, 0) << result.err;
    for (const auto& [name, entry] : entriesOf(archive)) {
        // rfind with position 0 looks only at the start: each entry has to lie under "e/", the
        // part of the name after the last backslash.
        EXPECT_EQ(name.rfind("e/", 0), 0u) << name;
        EXPECT_EQ(name.find('\\'), std::string::npos) << name;
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
    }
    EXPECT_EQ(archiveFolder("out/..\\..\\e.zip"), "e");
    // Nothing usable is left of "..zip", so a fixed name steps in; in the next line spaces and
    // brackets are dropped and the letters kept.
    EXPECT_EQ(archiveFolder("/x/..zip"), "presentation");
    EXPECT_EQ(archiveFolder("My Show (final).zip"), "MyShowfinal");
}

// Shows of any length, as h7 new makes them with the author's music, pack
// clean: the frames compared lie on the capture's grid within the show.
TEST(H7Pack, ShowsMadeByNewWithMusicOfAnyLengthPackClean) {
    // One whole number of seconds and one that is not; in ms these are the 35000 and 30100 of the
    // grid test above.
    for (const double seconds : {35.0, 30.1}) {
        // to_string() writes six decimals, which gives each length its own folder, such as
        // music-30.100000. The music file lies beside that folder, because the folder itself is
        // left for h7 new to make.
        const std::string directory = testDirectory() + "music-" + std::to_string(seconds);
        const std::string music = directory + ".mp3";
        fs::remove_all(directory);
        ASSERT_TRUE(writeToneMp3(music, seconds));
        ASSERT_EQ(runH7("new '" + directory + "' --music '" + music + "'").status, 0);
        packedClean(directory);
    }
}

// The real players as make windows and make web build them.
const std::string windowsPlayer = HELIX7_WINDOWS_PLAYER;
const std::string webPlayer = HELIX7_WEB_PLAYER;

// True only if the Windows player and every file of the browser player exist; one missing file
// makes the tests that use them skip.
bool realPlayersBuilt() {
    bool built = fs::exists(windowsPlayer);
    for (const char* file : webPlayerFiles) built = built && fs::exists(fs::path(webPlayer) / file);
    return built;
}

// The line of `output` that names `player`, or empty.
std::string lineAbout(const std::string& output, const std::string& player) {
    const size_t at = output.find(player);
    if (at == std::string::npos) return {};
    // Without a line break before the match rfind gives npos, and npos + 1 wraps to 0, the start
    // of the text.
    const size_t start = output.rfind('\n', at) + 1;
    // On a last line without a line break find gives npos; the length is then larger than what
    // remains, and substr() stops at the end of the text.
    return output.substr(start, output.find('\n', at) - start);
}

// Packed with the real players, the sample passes the check with each player
// started on the unpacked archive where wine, chromium and a display exist.
TEST(H7Pack, ThePackedPlayersDrawAFrame) {
    if (!realPlayersBuilt()) GTEST_SKIP() << "make windows and make web build the players";
    const std::string archive = testDirectory() + "players.zip";
    // Not through pack(), whose --no-player-start would keep the players from running.
    const H7Result result = runH7("pack -C '" + presentation("sample") + "' -o '" + archive + "' --windows-player " +
                                  windowsPlayer + " --web-player " + webPlayer);
    ASSERT_EQ(result.status, 0) << result.err << result.out;
    const std::string exe = lineAbout(result.out, "packed helix7.exe");
    const std::string page = lineAbout(result.out, "packed page");
    // Printed because either outcome below passes: only the log tells whether a player was started
    // here or left out, and why.
    std::cout << exe << "\n" << page << "\n";
    // A machine without the needed programs must still pass, so the line has to say one or the
    // other, but it has to be there.
    EXPECT_TRUE(exe.find("started the packed helix7.exe") != std::string::npos ||
                exe.find("was not started: ") != std::string::npos) << result.out;
    EXPECT_TRUE(page.find("opened the packed page") != std::string::npos ||
                page.find("was not opened: ") != std::string::npos) << result.out;
}

// A damaged player, or a presentation it cannot play, fails its run with
// what went wrong; a player whose programs are not installed is left out.
// A page that loses the blurred world (its read-back copy made to do
// nothing) fails on the frame it is held at inside the blur window.
TEST(H7Pack, APlayerRunCatchesADamagedPlayer) {
    if (!realPlayersBuilt()) GTEST_SKIP() << "make windows and make web build the players";
    enum class Player { exe, page };
    enum class Damage { cut, removed, copyLost };  // cut to its first half; removed; the page's blur copy undone
    const struct {
        const char* damaged;
        Damage damage;
        Player player;
        const char* expected;  // in what the failed run says
    } cases[] = {
        {"helix7.exe", Damage::cut, Player::exe, "the packed helix7.exe under wine: it ended"},
        {"data/worlds/title.h7w", Damage::removed, Player::exe, "it showed a message box titled \"vorlunk\""},
        {"helix7.wasm", Damage::cut, Player::page, "CompileError"},
        {"data/errortest.qms", Damage::removed, Player::page, "cannot fetch data/errortest.qms: 404"},
        {"index.html", Damage::copyLost, Player::page, "does not draw what the desktop draws there"},
    };
    // The frame the page is held at, as h7 capture draws it.
    const int holdMs = pageHoldTimeMs(readText((sample / "errortest.qms").string()), showEndMs);
    const std::string frames = testDirectory() + "held-frame";
    const H7Result captured = runH7("capture -C '" + presentation("held") + "' --at " + std::to_string(holdMs) +
                                    " --frames '" + frames + "'");
    ASSERT_EQ(captured.status, 0) << captured.err;
    // Must hold before front() is used below: one time asked for gives one picture.
    ASSERT_EQ(fileNames(frames).size(), 1u);
    const HeldFrame held{holdMs, frames + "/" + fileNames(frames).front()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        // The show lies one level down because the page run is given the parent folder and the
        // show's name apart. The work folder is a sibling, so what a run writes does not land
        // among the files served.
        const fs::path served = testDirectory() + "damaged-player";
        const fs::path show = served / "show";
        const fs::path work = served.string() + "-work";
        // Every case begins with whole files; damage left from the case before would blur which
        // one made the run fail.
        fs::remove_all(served);
        fs::remove_all(work);
        fs::create_directories(work);
        fs::create_directories(show);
        fs::copy(sample, show / "data", fs::copy_options::recursive);
        fs::copy_file(windowsPlayer, show / "helix7.exe");
        for (const char* file : webPlayerFiles) fs::copy_file(fs::path(webPlayer) / file, show / file);
        // Written from the whole sample, before the damage: a removed script is still listed, so
        // the page asks for it and gets the 404 that the case expects.
        writeText((show / "files.txt").string(), webFileList(presentationFiles(sample)));
        // Read before the damage is done, as cut and copyLost both build the new file from the
        // whole one.
        const std::string whole = readText((show / c.damaged).string());
        switch (c.damage) {
        case Damage::cut: writeText((show / c.damaged).string(), whole.substr(0, whole.size() / 2)); break;
        case Damage::removed: fs::remove(show / c.damaged); break;
        case Damage::copyLost: {
            // Placed right after <head>, so the method is replaced before any later script of the
            // page can draw with it.
            const std::string undone = "<head>\n<script>WebGLRenderingContext.prototype.copyTexImage2D = () => {};</script>";
            // 6 is the length of "<head>", which `undone` repeats at its start, so the tag stays.
            // The copy is needed because `whole` is const.
            writeText((show / c.damaged).string(), std::string(whole).replace(whole.find("<head>"), 6, undone));
            break;
        }
        }

        const PlayerRun run = c.player == Player::exe ? runPackedExe(show.string(), work.string())
                                                      : runPackedPage(served.string(), "show", work.string(), held);
        // Leaves out this case only. GTEST_SKIP would end the whole test, although the other
        // player's programs may be installed.
        if (run.outcome == PlayerRun::Outcome::leftOut) {
            std::cout << "skipped: " << run.said << "\n";
            continue;
        }
        std::cout << c.damaged << ": " << run.said << "\n";
        EXPECT_EQ(run.outcome, PlayerRun::Outcome::failed) << run.said;
        EXPECT_NE(run.said.find(c.expected), std::string::npos) << run.said;
    }
}

TEST(ZipArchive, ReadsBackWhatItWroteAndRefusesDamage) {
    // An empty file, an executable one, and bytes that trip text handling: a NUL, for which the
    // length 4 has to be given, 0xff, and "PK", the two letters that zip signatures begin with.
    const std::vector<ZipEntry> entries = {{"a/empty", "", false}, {"a/b/run", "#!/bin/sh\n", true},
                                           {"c.bin", std::string("\0\xff\x50\x4b", 4), false}};
    std::string archive;
    std::string error;
    ASSERT_TRUE(writeZip(entries, archive, error)) << error;
    std::vector<ZipEntry> read;
    ASSERT_TRUE(readZip(archive, read, error)) << error;
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, entries[i].name);
        EXPECT_EQ(read[i].bytes, entries[i].bytes);
        EXPECT_EQ(read[i].executable, entries[i].executable);
    }
    // The offset in the first case is counted from the zip layout: a 30-byte local header and the
    // 7 letters of "a/empty" with no content, then 30 and 7 again for "a/b/run", then 2. That is
    // byte 76, the first slash of "#!/bin/sh". The end record is the last 22 bytes. Changing the
    // entries above moves the first offset.
    const struct {
        const char* damage;
        size_t at;  // the byte changed, from the archive's start
        const char* error;
    } damages[] = {
        {"a byte of a file", 30 + 7 + 30 + 7 + 2, "do not match their CRC-32"},
        {"the end record's signature", archive.size() - 22, "no end of central directory"},
        {"a local header's signature", 0, "local header is damaged"},
    };
    for (const auto& d : damages) {
        std::string damaged = archive;
        // XOR with 0x20 flips one bit, so the byte is certain to change whatever its value was.
        damaged[d.at] = char(damaged[d.at] ^ 0x20);
        EXPECT_FALSE(readZip(damaged, read, error)) << d.damage;
        EXPECT_NE(error.find(d.error), std::string::npos) << d.damage << ": " << error;
    }
    // The directory and its end record stand at the end of a zip, so the first half has lost them.
    EXPECT_FALSE(readZip(archive.substr(0, archive.size() / 2), read, error)) << "cut short";
}

// The published check value of CRC-32 as zip uses it; another polynomial or bit order would give a
// different number.
TEST(ZipArchive, Crc32OfTheCheckString) { EXPECT_EQ(crc32Of("123456789"), 0xCBF43926u); }

}  // namespace
