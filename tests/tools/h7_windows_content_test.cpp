// A presentation written on Windows plays exactly as its plain twin: the
// sample presentation copied with every file name in upper case, its script
// with CR LF line ends after a byte-order mark and backslashes in its paths,
// and its worlds with backslashes in their map names.
#include "support/temp_dir.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path sample = fs::path(HELIX7_SOURCE_DIR) / "data";

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

int replaceAll(std::string& text, const std::string& from, const std::string& to) {
    int count = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()), ++count)
        text.replace(at, from.size(), to);
    return count;
}

// Copies data/ to `directory` as Windows content; the number of map names
// that were given backslashes.
int writeWindowsCopy(const fs::path& directory) {
    int mapNames = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sample)) {
        const fs::path target = directory / upperCase(fs::relative(entry.path(), sample.parent_path()).string());
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        std::string bytes = readText(entry.path().string());
        if (entry.path().extension() == ".qms") {
            replaceAll(bytes, "/", "\\");
            replaceAll(bytes, "\n", "\r\n");
            bytes.insert(0, "\xEF\xBB\xBF");
        } else if (entry.path().extension() == ".h7w") {
            mapNames += replaceAll(bytes, "data/textures/", "data\\textures\\");
        }
        fs::create_directories(target.parent_path());
        writeText(target.string(), bytes);
    }
    return mapNames;
}

TEST(H7WindowsContent, PlaysExactlyAsItsPlainTwin) {
    if (!fs::exists(sample / "errortest.qms")) GTEST_SKIP() << "no sample presentation in " << sample;
    const std::string plain = testDirectory() + "plain";
    const std::string windows = testDirectory() + "windows";
    fs::create_directories(plain);
    fs::copy(sample, plain + "/data", fs::copy_options::recursive);
    ASSERT_GT(writeWindowsCopy(windows), 0) << "the worlds name their maps";
    ASSERT_TRUE(fs::exists(windows + "/DATA/WORLDS/GALLERY.H7W"));

    // Title world and card, tunnel, gallery with its maps, a picture and a
    // masked picture over a world.
    const std::string capture =
        "capture --fps 5 --to 74000 --at 10000,15000,20000,36000,50000,70000,74000 --frames frames --console "
        "console.txt";
    const H7Result plainRun = runH7(capture, plain);
    ASSERT_EQ(plainRun.status, 0) << plainRun.err;
    const H7Result windowsRun = runH7(capture, windows);
    ASSERT_EQ(windowsRun.status, 0) << windowsRun.err;

    const std::string console = readText(plain + "/console.txt");
    ASSERT_NE(console.find("qmrs loaded world[1]: [data/worlds/gallery.h7w]\n"), std::string::npos) << console;
    EXPECT_EQ(readText(windows + "/console.txt"), console);
    EXPECT_EQ(windowsRun.out, plainRun.out) << "the soundtrack's lines";

    const std::vector<std::string> frames = fileNames(plain + "/frames");
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(fileNames(windows + "/frames"), frames);
    for (const std::string& frame : frames)
        EXPECT_TRUE(readText(windows + "/frames/" + frame) == readText(plain + "/frames/" + frame)) << frame;
}

}  // namespace
