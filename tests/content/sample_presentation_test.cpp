// The sample presentation in data/: its worlds load whole, show every material kind and have
// something to look through; its script uses every keyword and names only files that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "world/loader.h"
#include "world/world.h"

namespace {

// File names in the worlds and the script are relative to this directory, so the tests join them
// to it and do not depend on the working directory.
const std::filesystem::path root = HELIX7_SOURCE_DIR;
const char *const worldFiles[] = {"data/worlds/title.h7w", "data/worlds/gallery.h7w", "data/worlds/tunnel.h7w",
                                  "data/worlds/helix.h7w"};

// A file that cannot be opened gives an empty vector rather than an error, so the caller has to
// check for that.
std::vector<unsigned char> fileBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of every script line that is not a comment or empty, with its line number.
struct ScriptLine {
    // Counted from 1 with skipped lines included, so it matches what an editor shows.
    int number;
    std::string text;
    std::vector<std::string> words;
};

// A missing script gives an empty list, which the keyword test notices because no keyword was
// used. A line of nothing but spaces is kept, with no words.
std::vector<ScriptLine> scriptLines() {
    std::ifstream in(root / "data/errortest.qms");
    std::vector<ScriptLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        ScriptLine line{number, text, {}};
        for (std::string word; words >> word;) line.words.push_back(word);
        lines.push_back(line);
    }
    return lines;
}

// Gives a material one kind, the first that matches, so the order matters: a translucent material
// with a diffuse map counts only as translucent, and both maps must be tried before either one
// alone.
const char *materialKind(const Material &m) {
    if (m.opacity != 1.0f) return "translucent";
    if (m.hasDiffuseMap && m.hasReflectionMap) return "both maps";
    if (m.hasReflectionMap) return "reflection map";
    if (m.hasDiffuseMap) return "diffuse map";
    if (m.twoSided) return "two-sided";
    if (m.faceted) return "faceted";
    if (m.shininess != 0.0f) return "shiny";
    return "plain";
}

}  // namespace

TEST(SamplePresentation, WorldsLoadWholeAndEveryPartCanBeSeen) {
    for (const char *name : worldFiles) {
        SCOPED_TRACE(name);
        std::vector<unsigned char> bytes = fileBytes(root / name);
        ASSERT_FALSE(bytes.empty());
        World world;
        // An empty detail means the load reported no failure; comparing the text makes a failing
        // test print the reason.
        EXPECT_EQ(readWorldBytes(world, bytes.data(), bytes.size(), name).detail, "");
        EXPECT_GT(world.cameraCount, 0);
        EXPECT_GT(world.framesPerSecond, 0) << "the animation must loop";
        EXPECT_LE(world.lightCount, 7) << "only seven lights get an OpenGL light";
        for (int i = 0; i < world.materialCount; ++i) {
            const Material &m = world.materials[i];
            EXPECT_GT(m.opacity, 0.0f) << m.name << " would be invisible";
            // Either map may be absent, so null pointers are passed over.
            for (const TextureMap *map : {m.diffuseMap.get(), m.reflectionMap.get()}) {
                if (map) {
                    EXPECT_TRUE(std::filesystem::exists(root / map->fileName)) << map->fileName;
                }
            }
        }
        for (int i = 0; i < world.bodyCount; ++i) EXPECT_NE(world.bodies[i].material, nullptr);
        // Comparing each line with the next is enough to show that all are equal. A shape with
        // fewer than two lines has nothing to compare.
        for (int i = 0; i < world.shapeCount; ++i)
            for (int j = 0; j + 1 < world.shapes[i].lineCount; ++j)
                EXPECT_EQ(world.shapes[i].lines[j].vertexCount, world.shapes[i].lines[j + 1].vertexCount)
                    << "lines of a shape are revealed together and should end together";
    }
}

TEST(SamplePresentation, WorldsShowEveryMaterialKind) {
    // The kinds are gathered over all the worlds, so one world need not show every kind.
    std::set<std::string> kinds;
    for (const char *name : worldFiles) {
        std::vector<unsigned char> bytes = fileBytes(root / name);
        World world;
        // The result is not looked at here: the test above already reports a world that fails to
        // load.
        readWorldBytes(world, bytes.data(), bytes.size(), name);
        for (int i = 0; i < world.materialCount; ++i) kinds.insert(materialKind(world.materials[i]));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"plain", "diffuse map", "reflection map", "both maps", "translucent",
                                            "two-sided", "faceted", "shiny"}));
}

TEST(SamplePresentation, ScriptUsesEveryKeywordAndNamesExistingFiles) {
    // Compared letter by letter with the first word of each script line, so the spelling must be
    // the script's own: Spekakel in the reset keywords, Spektakel in the draw ones.
    const std::set<std::string> keywords = {
        "createScene", "loadImage", "loadMaskedImage", "createColorRGB", "configureTag", "playScene",
        "useCamera", "cameraLens", "resetAnim", "clearColor", "blurScene", "interlaceScene",
        "circleflash", "backgroundSun", "interpolateColor", "colorScreen", "drawFullscreenPicture",
        "drawPicture", "resetCircleSpekakel", "drawCircleSpektakel", "resetLineSpekakel", "drawLineSpektakel"};
    std::set<std::string> used;
    for (const ScriptLine &line : scriptLines()) {
        SCOPED_TRACE("line " + std::to_string(line.number) + ": " + line.text);
        EXPECT_LT(line.text.size(), 99u) << "the player reads at most 99 characters a line";
        // Stops the test before words[0] is read from a line without words.
        ASSERT_FALSE(line.words.empty());
        EXPECT_TRUE(keywords.count(line.words[0])) << "unknown keyword";
        used.insert(line.words[0]);
        // For the three loading keywords the file names start at the third word, after the keyword
        // and one more value. For the others the start is the end of the line, so the loop below
        // does nothing.
        std::size_t firstFile = line.words[0] == "createScene" || line.words[0] == "loadImage" ||
                                        line.words[0] == "loadMaskedImage"
                                    ? 2
                                    : line.words.size();
        for (std::size_t i = firstFile; i < line.words.size(); ++i)
            EXPECT_TRUE(std::filesystem::exists(root / line.words[i])) << line.words[i];
    }
    // Equal sets mean that no keyword is left out and no unknown one is used.
    EXPECT_EQ(used, keywords);
}
