// Files named by the content: found as on Windows, and a guess among several
// spellings said on the console once.
#include "media/content_path.h"

#include "support/temp_dir.h"
#include "text/console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Matches by prefix, so a caller can leave out the end of a message.
int linesStartingWith(const std::string& prefix) {
    int count = 0;
    for (const ConsoleLine& line : console.lines) count += std::strncmp(line.text, prefix.c_str(), prefix.size()) == 0;
    return count;
}

TEST(ContentPath, AGuessAmongSpellingsIsSaidOnceForEachName) {
    const std::string folder = testDirectory() + "guess/";
    std::filesystem::create_directories(folder);
    // Two files differing only in letter case need a case-sensitive file system; with them a
    // request for two.jpg has no single answer.
    for (const char* name : {"Two.jpg", "TWO.jpg"}) std::ofstream(folder + name) << "x";
    const std::string named = folder + "two.jpg";
    const std::string said = "path [" + named + "] took " + folder + "TWO.jpg";

    EXPECT_EQ(contentPath(named.c_str()), folder + "TWO.jpg");
    EXPECT_EQ(contentPath(named.c_str()), folder + "TWO.jpg");
    // Two lookups of the same name must leave one line. Comparing just the first 78 characters
    // still finds a message whose end was cut off.
    EXPECT_EQ(linesStartingWith(said.substr(0, 78)), 1);
    // This spelling matches neither file exactly either, so it is a guess of its own and gets its
    // own line.
    EXPECT_EQ(contentPath((folder + "TWO.JPG").c_str()), folder + "TWO.jpg");
    EXPECT_EQ(linesStartingWith("path [" + folder + "TWO.JPG]"), 1) << "another name is said again";
}

TEST(ContentPath, FindingByBackslashesOrLetterCaseAloneIsSilent) {
    const std::string folder = testDirectory() + "Quiet/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "One.JPG") << "x";
    // The newest line sits at index 0, so the marker is still there at the end only if none of the
    // lookups printed anything.
    console.print("--- marker ---");
    EXPECT_EQ(contentPath((testDirectory() + "quiet\\one.jpg").c_str()), folder + "One.JPG");
    EXPECT_EQ(contentPath((folder + "One.JPG").c_str()), folder + "One.JPG");
    // A path that leads to no file comes back unchanged, also without a message.
    EXPECT_EQ(contentPath("no/such/file.jpg"), "no/such/file.jpg");
    EXPECT_EQ(std::strncmp(console.lines[0].text, "--- marker ---", 14), 0) << console.lines[0].text;
}

}  // namespace
