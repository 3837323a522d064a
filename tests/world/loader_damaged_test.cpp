// Files that break the format's rules: each is refused with one message that
// names what broke and where, and the world keeps its construction defaults.
#include "platform/message_box.h"
#include "support/temp_dir.h"
#include "support/world_files.h"
#include "world/loader.h"
#include "world/world_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Builds small world files with a WorldWriter, breaks one rule in each table entry, and loads them
// from disk through loadWorld. A refusal must show the same message on standard error and in the
// result, and leave the world at its construction defaults. Further tests feed cut-off byte ranges
// straight to readWorldBytes and load a missing path, a directory and an empty file.
struct DamagedCase {
    const char* name;
    std::function<void(WorldWriter&)> write;
    // The middle of the message only: the test puts the path before it and the byte after it.
    const char* what;
    long long byte;  // -1: at the end of the file
};

// The first number is the material index, the other three are vertex indices, so this face needs
// material 0 and vertices 0 to 2.
const std::vector<FaceRecord> oneFace = {{0, 0, 1, 2}};
const std::vector<Vec3> threeVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// The expected byte is where the offending chunk begins, its identifier included. A count takes 8
// bytes and a bare opener 4, so in MaterialsReplacedAfterUse the second materialCount stands at 8
// + 8 + 4 + 8 = 28. Add up the chunks again when a case gains one in front of the broken chunk.
const DamagedCase damagedCases[] = {
    {"NegativeCount", [](WorldWriter& w) { w.objectCount(-1); }, "negative count -1", 0},
    {"RecordCountLargerThanTheFile",
     [](WorldWriter& w) { w.objectCount(1).newBody().id(worldformat::bodyVertices).int32(100).vec3({1, 1, 1}); },
     "count 100 larger than the file", 12},
    {"ElementCountOverTheBudget", [](WorldWriter& w) { w.materialCount(2).lightCount(6000).newLight(); },
     "count 6000 over the memory budget", 8},
    {"FaceMaterialOutOfRange",
     [](WorldWriter& w) { w.materialCount(1).objectCount(1).newBody().faces({{1, 0, 0, 0}}); },
     "material index 1 out of range", 20},
    {"BodyMaterialOutOfRange", [](WorldWriter& w) { w.materialCount(1).objectCount(1).newBody().bodyMaterial(-1); },
     "material index -1 out of range", 20},
    {"VertexIndexOutOfRange",
     [](WorldWriter& w) {
         // Three vertices allow the indices 0 to 2, so 3 is the first one out of range. The fault
         // is reported at the end of the file and not at the faces chunk, hence the -1.
         w.materialCount(1).newMaterial().objectCount(1).newBody().vertices(threeVertices).faces({{0, 0, 1, 3}});
     },
     "body 0 face 0 vertex index 3 out of range", -1},
    {"ElementBeforeItsCount", [](WorldWriter& w) { w.newBody().objectCount(1); }, "more bodies than announced", 0},
    {"ElementChunkBeforeItsOpener", [](WorldWriter& w) { w.objectCount(1).vertices({{1, 2, 3}}); },
     "body chunk before its opener", 8},
    {"MoreElementsThanAnnounced", [](WorldWriter& w) { w.cameraCount(1).newCamera().newCamera(); },
     "more cameras than announced", 12},
    {"LightsWithoutTheirCount", [](WorldWriter& w) { w.newLight(); }, "more lights than announced", 0},
    {"PointsBeforeTheirLine", [](WorldWriter& w) { w.shapeCount(1).newShape().lineCount(1).pointCount(2); },
     "line chunk before its line", 20},
    {"SamplesBeforeTheirTrack", [](WorldWriter& w) { w.positionSamples({{0, {1, 1, 1}}}); },
     "samples before their track", 0},
    {"TruncatedPayload",
     [](WorldWriter& w) { w.objectCount(1).newBody().id(worldformat::objectTransform).vec3({1, 2, 3}); },
     "payload cut short", 12},
    {"MapChunkWithoutItsMap",
     [](WorldWriter& w) { w.materialCount(2).newMaterial().diffuseMap().newMaterial().mapFileName("x.jpg"); },
     "map chunk for a material without that map", 20},
    {"MaterialsReplacedAfterUse",
     [](WorldWriter& w) { w.materialCount(1).objectCount(1).newBody().bodyMaterial(0).materialCount(1).newMaterial(); },
     "number of materials after material references", 28},
    {"TrackOfAReplacedArray",
     [](WorldWriter& w) { w.objectCount(1).newBody().objectCount(1).positionSamples({{0, {1, 1, 1}}}); },
     "samples before their track", 20},
};

// Without this, GoogleTest would print a failing case as raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class LoaderDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(LoaderDamaged, RefusesTheFileWithItsMessage) {
    WorldWriter writer;
    GetParam().write(writer);
    // The case name becomes the file name, and the path returned is needed below because it is
    // part of the expected message.
    std::string path = saveWorld(writer, std::string(GetParam().name) + ".wld");
    long long byte = GetParam().byte >= 0 ? GetParam().byte : (long long)writer.bytes().size();
    std::string message = "world file damaged: " + path + ": " + GetParam().what + " at byte " + std::to_string(byte);

    // The message box text has to arrive on standard error, or the capture below would find
    // nothing to compare.
    platform::sendMessageBoxesToStandardError(true);
    World world;
    // Set before the load, so the defaults expected at the end are asked of a world that was
    // already changed.
    world.tagStepMs = 20;
    ::testing::internal::CaptureStderr();
    const LoadResult result = loadWorld(world, path.c_str());
    // The whole output is compared, so a second message or a missing line end fails too. The
    // program name stands only in the shown text; result.detail carries the message without it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vorlunk: " + message + "\n");
    EXPECT_EQ(result.failure, LoadFailure::damaged);
    EXPECT_EQ(result.file, path);
    EXPECT_EQ(result.detail, message);
    expectConstructionDefaults(world);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderDamaged, ::testing::ValuesIn(damagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rules hold for every byte a file may end after: a prefix of a
// sound world either loads or is refused, and never reads past its end.
TEST(LoaderDamaged, EveryPrefixOfASoundWorldLoadsOrIsRefused) {
    // One sound world with texts, counted records, samples and nested shape elements, so the cuts
    // below fall inside many kinds of payload as well as between chunks.
    WorldWriter w;
    w.materialCount(1).newMaterial().materialName("m").diffuseMap().mapFileName("t.jpg");
    w.objectCount(1).newBody().vertices(threeVertices).faces(oneFace).textureVertices({{0, 0}, {1, 0}, {0, 1}});
    w.textureFaces({{0, 1, 2}}).bodyMaterial(0).positionSamples({{30, {1, 1, 1}}, {0, {0, 0, 0}}});
    w.shapeCount(1).newShape().lineCount(1).newLine().pointCount(2).points({{1, 1, 1}, {2, 2, 2}});
    const std::vector<unsigned char>& bytes = w.bytes();
    // Runs from no bytes at all up to and including the full length.
    for (size_t size = 0; size <= bytes.size(); ++size) {
        World world;
        std::string damage = readWorldBytes(world, bytes.data(), size, "prefix.wld").detail;
        // Both outcomes are allowed here; only a refusal has a further duty, to leave nothing of
        // the partly read world behind.
        if (!damage.empty()) expectConstructionDefaults(world);
    }
    // The loop would also pass if each length were refused, so the complete file is required to
    // load. The value checked comes from the last chunk, which shows that reading got that far.
    World whole;
    EXPECT_TRUE(readWorldBytes(whole, bytes.data(), bytes.size(), "whole.wld").ok());
    EXPECT_EQ(whole.shapes[0].lines[0].vertices[1].position.x, 2.0f);
}

TEST(LoadWorld, MissingFileIsReportedAndLeavesTheDefaults) {
    platform::sendMessageBoxesToStandardError(true);
    // The directory itself serves as the path that exists but is no regular file. Both cases print
    // the same text, so only the failure code tells them apart.
    const std::pair<std::string, LoadFailure> cases[] = {{testDirectory() + "no-such.wld", LoadFailure::missing},
                                                         {testDirectory(), LoadFailure::notRegularFile}};
    for (const auto& [path, failure] : cases) {
        World world;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(loadWorld(world, path.c_str()).failure, failure);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vorlunk: file not found: " + path + "\n");
        expectConstructionDefaults(world);
    }
}

// A file of no bytes is sound: it needs no count or end chunk, prints nothing and leaves the
// defaults.
TEST(LoadWorld, EmptyFileLoadsAsAnEmptyWorld) {
    std::string path = saveWorld(WorldWriter(), "empty.wld");
    World world;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(loadWorld(world, path.c_str()).ok());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    expectConstructionDefaults(world);
}

}  // namespace
