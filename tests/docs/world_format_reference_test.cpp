// docs/world-format.md against the world loader: the document lists exactly
// the chunk identifiers the loader knows, and the complete small world it
// spells out byte by byte loads, scales and draws as the document says.
#include "docs/doc_text.h"
#include "world/loader.h"
#include "world/render_scene.h"
#include "world/world.h"
#include "world/world_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The identifiers in the first column of the document's chunk tables.
std::set<uint32_t> documentedChunkIds(const std::string& text) {
    std::set<uint32_t> ids;
    for (const std::string& line : linesOf(text))
        if (line.rfind("| `0x", 0) == 0) ids.insert(uint32_t(std::stoul(line.substr(5), nullptr, 16)));
    return ids;
}

// A world with an element of every kind open and room for one more, a
// targeted diffuse map and a current track and line: any chunk the loader
// knows applies to it with a payload of zeros.
Bytes everyKindOpen() {
    WorldWriter w;
    w.objectCount(2).cameraCount(2).materialCount(2).shapeCount(2).lightCount(2);
    w.newMaterial().diffuseMap();
    w.newShape().lineCount(2).newLine();
    w.newCamera().newLight().newBody();
    return w.bytes();
}

// Whether the loader applies `id` after the chunks of `opened`, rather than
// taking it for an unknown identifier.
bool loaderKnows(const Bytes& opened, uint32_t id) {
    Bytes bytes = opened;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back((unsigned char)(id >> shift));
    bytes.resize(bytes.size() + 64, 0);
    World world;
    WorldFile file(bytes.data(), bytes.size(), "probe");
    world.file = &file;
    while (file.position < int64_t(opened.size())) readChunk(world);
    const bool known = readChunk(world) == 1;
    world.file = nullptr;
    return known;
}

std::string hexList(const std::set<uint32_t>& ids) {
    std::string list;
    for (uint32_t id : ids) {
        char hex[16];
        std::snprintf(hex, sizeof hex, " 0x%04X", unsigned(id));
        list += hex;
    }
    return list;
}

std::set<uint32_t> without(const std::set<uint32_t>& ids, const std::set<uint32_t>& removed) {
    std::set<uint32_t> rest;
    for (uint32_t id : ids)
        if (!removed.count(id)) rest.insert(id);
    return rest;
}

TEST(WorldFormatReference, ListsExactlyTheChunksTheLoaderKnows) {
    const Bytes opened = everyKindOpen();
    World check;
    ASSERT_EQ(readWorldBytes(check, opened.data(), opened.size(), "opened").detail, "");

    std::set<uint32_t> known;
    for (uint32_t id = 0; id <= 0xFFFF; ++id)
        if (loaderKnows(opened, id)) known.insert(id);
    const std::set<uint32_t> documented = documentedChunkIds(readDoc("world-format.md"));
    EXPECT_EQ(hexList(without(known, documented)), "") << "chunks the loader knows that docs/world-format.md lacks";
    EXPECT_EQ(hexList(without(documented, known)), "") << "chunks docs/world-format.md lists that the loader does not know";
    // Identifiers are 32 bits wide: their upper half is not ignored.
    for (uint32_t id : documented) {
        EXPECT_FALSE(loaderKnows(opened, id | 0x10000u)) << std::hex << id;
        EXPECT_FALSE(loaderKnows(opened, id | 0x80000000u)) << std::hex << id;
    }
}

// The bytes of a listing of two-digit hex numbers; lines that begin with "#"
// are remarks.
Bytes hexBytes(const std::string& listing) {
    Bytes bytes;
    for (const std::string& line : linesOf(listing)) {
        if (line.rfind("#", 0) == 0) continue;
        size_t at = 0;
        while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
            const size_t end = std::min(line.find(' ', at), line.size());
            const std::string token = line.substr(at, end - at);
            unsigned value = 0;
            char rest = 0;
            if (token.size() != 2 || std::sscanf(token.c_str(), "%2x%c", &value, &rest) != 1)
                ADD_FAILURE() << "not a hex byte: '" << token << "' in: " << line;
            bytes.push_back((unsigned char)value);
            at = end;
        }
    }
    return bytes;
}

void expectVec3(const Vec3& v, float x, float y, float z, const char* what) {
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

class WorldFormatExample : public RenderTest {};

TEST_F(WorldFormatExample, TheCompleteSmallWorldLoadsScalesAndFacesItsCamera) {
    const std::string doc = readDoc("world-format.md");
    const std::vector<std::string> listings = fencedBlocks(doc, "hex");
    ASSERT_EQ(listings.size(), 1u) << "docs/world-format.md should spell out one world in a ```hex block";
    const Bytes bytes = hexBytes(listings.front());
    EXPECT_TRUE(doc.find("The " + std::to_string(bytes.size()) + " bytes below") != std::string::npos)
        << "the document gives another size than the listing's " << bytes.size() << " bytes";

    World world;
    ASSERT_EQ(readWorldBytes(world, bytes.data(), bytes.size(), "ember.h7w").detail, "");
    EXPECT_EQ(world.extent, 4.0f);
    world.rescale();
    ASSERT_EQ(world.bodyCount, 1);
    ASSERT_EQ(world.bodies[0].vertexCount, 3);
    expectVec3(world.bodies[0].vertices[0].position, 0.5f, 0.0f, 0.0f, "vertex 0");
    expectVec3(world.bodies[0].vertices[1].position, -0.5f, 0.0f, 0.0f, "vertex 1");
    expectVec3(world.bodies[0].vertices[2].position, 0.0f, 1.0f, 0.0f, "vertex 2");
    ASSERT_EQ(world.cameraCount, 1);
    expectVec3(world.cameras[0].eye.transform.position, 0.0f, 0.5f, -2.0f, "camera eye");
    expectVec3(world.cameras[0].center.transform.position, 0.0f, 0.5f, 0.0f, "camera center");
    const AnimationTrack& keys = world.bodies[0].node.track;
    ASSERT_EQ(keys.positionSampleCount, 2);
    EXPECT_EQ(keys.positionSamples[0].frame, 0);
    EXPECT_EQ(keys.positionSamples[1].frame, 60);
    expectVec3(keys.positionSamples[1].position, 0.0f, 0.125f, 0.0f, "the key at frame 60");
    EXPECT_EQ(world.numOfFrames, 60);
    EXPECT_EQ(world.framesPerSecond, 30);

    // Drawn, the orange triangle covers the middle of the view, lit: were it
    // wound the other way it would be culled and the middle would stay clear.
    renderAt(world, 0);
    const Rgb middle = pixel(320, 240);
    EXPECT_TRUE(middle.r > 200 && middle.g < 120 && middle.b < 80)
        << "the middle of the view is " << middle.r << " " << middle.g << " " << middle.b << ", not orange";
    EXPECT_TRUE(near(pixel(4, 4), background)) << "the triangle should leave the corners clear";
}

}  // namespace
