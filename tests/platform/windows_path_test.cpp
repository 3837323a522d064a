// Paths written on Windows: backslashes and any letter case, found in a small
// directory tree the way Windows would find them.
#include "platform/windows_path.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::PathMatch;
using platform::resolveWindowsPath;

void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// data/Worlds/Title.H7W, data/pictures/a.jpg, three spellings of one picture,
// two spellings of a folder with different contents, and a file "maps" beside
// a folder "Maps".
class WindowsPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testDirectory() + "tree";
        touch(root / "data/Worlds/Title.H7W");
        touch(root / "data/pictures/a.jpg");
        for (const char* name : {"Same.jpg", "same.JPG", "SAME.jpg"}) touch(root / "data/both" / name);
        touch(root / "Deep/inner/x.txt");
        touch(root / "deep/other.txt");
        touch(root / "maps");
        touch(root / "Maps/b.jpg");
        startDirectory = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override { fs::current_path(startDirectory); }

    fs::path root;
    fs::path startDirectory;
};

struct PathCase {
    const char* named;
    PathMatch match;
    const char* path;                     // as resolved
    std::vector<std::string> candidates;  // when ambiguous
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.named << '"'; }

const PathCase pathCases[] = {
    {"data/Worlds/Title.H7W", PathMatch::exact, "data/Worlds/Title.H7W", {}},
    {"./data//pictures/a.jpg", PathMatch::exact, "./data//pictures/a.jpg", {}},
    {"data\\pictures\\a.jpg", PathMatch::windowsOnly, "data/pictures/a.jpg", {}},
    {"data/WORLDS/Title.H7W", PathMatch::windowsOnly, "data/Worlds/Title.H7W", {}},
    {"DATA\\worlds\\title.h7w", PathMatch::windowsOnly, "data/Worlds/Title.H7W", {}},
    {"Data/Pictures/A.JPG", PathMatch::windowsOnly, "data/pictures/a.jpg", {}},
    {"DATA\\WORLDS", PathMatch::windowsOnly, "data/Worlds", {}},
    {".\\DATA\\\\.\\pictures\\A.jpg\\", PathMatch::windowsOnly, "data/pictures/a.jpg", {}},
    // ".." is taken away with the component before it, which need not exist.
    {"data\\nowhere\\..\\Pictures\\A.JPG", PathMatch::windowsOnly, "data/pictures/a.jpg", {}},
    {"../tree/DATA/pictures/a.jpg", PathMatch::windowsOnly, "../tree/data/pictures/a.jpg", {}},
    // Several spellings: the one named exactly, else the first in byte order.
    {"data/both/same.JPG", PathMatch::exact, "data/both/same.JPG", {}},
    {"DATA/both/same.JPG", PathMatch::windowsOnly, "data/both/same.JPG", {}},
    {"data/both/same.jpg", PathMatch::ambiguous, "data/both/SAME.jpg",
     {"data/both/SAME.jpg", "data/both/Same.jpg", "data/both/same.JPG"}},
    {"DEEP/INNER/X.TXT", PathMatch::ambiguous, "Deep/inner/x.txt", {"Deep", "deep"}},
    {"deep/OTHER.TXT", PathMatch::windowsOnly, "deep/other.txt", {}},
    {"DEEP/other.txt", PathMatch::missing, "DEEP/other.txt", {}},  // the choice is not undone
    // Inner components are folders; the last may be a folder or a file.
    {"MAPS/B.JPG", PathMatch::windowsOnly, "Maps/b.jpg", {}},
    {"MAPS", PathMatch::ambiguous, "Maps", {"Maps", "maps"}},
    {"data/pictures/A.JPG/x", PathMatch::missing, "data/pictures/A.JPG/x", {}},
    {"data\\pictures\\none.jpg", PathMatch::missing, "data/pictures/none.jpg", {}},
    {"", PathMatch::missing, "", {}},
};

class WindowsPathTable : public WindowsPathTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(WindowsPathTable, ResolvesAsWindowsWould) {
    const PathCase& c = GetParam();
    const platform::ResolvedPath resolved = resolveWindowsPath(c.named);
    EXPECT_EQ(resolved.match, c.match);
    EXPECT_EQ(resolved.path, c.path);
    EXPECT_EQ(resolved.candidates, c.candidates);
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowsPathTable, ::testing::ValuesIn(pathCases));

TEST_F(WindowsPathTest, AbsolutePathsStartAtTheRoot) {
    const platform::ResolvedPath resolved = resolveWindowsPath(root.string() + "\\DATA\\Worlds\\title.h7w");
    EXPECT_EQ(resolved.match, PathMatch::windowsOnly);
    EXPECT_EQ(resolved.path, root.string() + "/data/Worlds/Title.H7W");
    EXPECT_EQ(resolveWindowsPath("/../" + root.string() + "/data/PICTURES/a.jpg").path,
              root.string() + "/data/pictures/a.jpg")
        << "above the root there is the root";
}

TEST_F(WindowsPathTest, TheSearchReadsABoundedNumberOfEntries) {
    // Every folder holds ".", ".." and its one child: three entries a level.
    fs::path chain = "chain";
    std::string named = "CHAIN";
    for (int level = 0; level < 30; ++level) {
        chain /= "d";
        named += "/D";
    }
    fs::create_directories(chain);
    EXPECT_EQ(resolveWindowsPath(named).match, PathMatch::windowsOnly);
    const platform::ResolvedPath bounded = resolveWindowsPath(named, 60);
    EXPECT_EQ(bounded.match, PathMatch::tooManyEntries);
    EXPECT_EQ(bounded.path, named) << "the name as given, for the failure to name";

    for (int i = 0; i < 200; ++i) touch(fs::path("crowd") / ("f" + std::to_string(i)));
    EXPECT_EQ(resolveWindowsPath("crowd/F7", 100).match, PathMatch::tooManyEntries);
    EXPECT_EQ(resolveWindowsPath("crowd/F7").path, "crowd/f7");
}

}  // namespace
