// docs/world-format.md and the world loader against world/world_format.h:
// the document's chunk tables list exactly the header's chunks with the same
// names and payloads, the loader knows exactly those chunks and reads the
// payload each one has, and the complete small world the document spells
// out byte by byte loads, scales and draws as the document says.
#include "docs/doc_text.h"
#include "world/loader.h"
#include "world/render_scene.h"
#include "world/world.h"
#include "world/world_file.h"
#include "world/world_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using worldformat::ChunkShape;
using worldformat::Payload;

std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream stream(row);
    std::string cell;
    std::getline(stream, cell, '|');  // before the first bar
    while (std::getline(stream, cell, '|')) {
        const size_t begin = cell.find_first_not_of(' ');
        const size_t end = cell.find_last_not_of(' ');
        cells.push_back(begin == std::string::npos ? "" : cell.substr(begin, end - begin + 1));
    }
    return cells;
}

// The document's record table: "transform" -> 40.
std::map<std::string, size_t> documentedRecordSizes(const std::vector<std::string>& lines) {
    std::map<std::string, size_t> sizes;
    for (const std::string& line : lines) {
        const std::vector<std::string> cells = cellsOf(line);
        if (line.rfind("| ", 0) != 0 || cells.size() < 2) continue;
        size_t bytes = 0;
        char unit[8] = {};
        if (std::sscanf(cells[1].c_str(), "%zu %7s", &bytes, unit) == 2 && std::string(unit) == "bytes")
            sizes[cells[0]] = bytes;
    }
    return sizes;
}

size_t recordSize(const std::map<std::string, size_t>& records, const std::string& name) {
    const auto found = records.find(name);
    if (found != records.end()) return found->second;
    ADD_FAILURE() << "no record '" << name << "' in the document's record table";
    return 0;
}

// Reads a payload column: "none", "text, limit N bytes", "int32 n, then n
// RECORD records", "one RECORD record per ...", "one RECORD record", or
// values (int32, float32, vec3) with their names.
std::pair<Payload, size_t> documentedPayload(const std::string& text, const std::map<std::string, size_t>& records) {
    size_t limit = 0;
    if (text == "none") return {Payload::none, 0};
    if (std::sscanf(text.c_str(), "text, limit %zu bytes", &limit) == 1) return {Payload::text, limit};
    const std::string counted = "int32 n, then n ", one = "one ", per = " record per ";
    if (text.rfind(counted, 0) == 0) {
        const std::string name = text.substr(counted.size(), text.rfind(" records") - counted.size());
        return {Payload::countedRecords, recordSize(records, name)};
    }
    if (text.rfind(one, 0) == 0 && text.find(per) != std::string::npos)
        return {Payload::earlierCount, recordSize(records, text.substr(one.size(), text.find(per) - one.size()))};
    if (text.rfind(one, 0) == 0)
        return {Payload::fixed, recordSize(records, text.substr(one.size(), text.rfind(" record") - one.size()))};
    size_t size = 0;
    std::stringstream words(text);
    std::string word;
    while (words >> word) size += word == "int32" || word == "float32" ? 4 : word == "vec3" ? 12 : 0;
    if (size == 0) ADD_FAILURE() << "unreadable payload '" << text << "'";
    return {Payload::fixed, size};
}

std::string shapeLine(uint32_t id, const std::string& name, Payload payload, size_t size) {
    static const char* const kinds[] = {"none", "fixed", "text", "countedRecords", "earlierCount"};
    char line[160];
    std::snprintf(line, sizeof line, "0x%04X %s: %s %zu\n", unsigned(id), name.c_str(), kinds[int(payload)], size);
    return line;
}

TEST(WorldFormatReference, TheChunkTablesAreTheFormatHeaders) {
    const std::vector<std::string> lines = linesOf(readDoc("world-format.md"));
    const std::map<std::string, size_t> records = documentedRecordSizes(lines);
    std::string documented, header;
    for (const std::string& line : lines) {
        if (line.rfind("| `0x", 0) != 0) continue;
        const std::vector<std::string> cells = cellsOf(line);
        ASSERT_GE(cells.size(), 3u) << line;
        const auto [payload, size] = documentedPayload(cells[2], records);
        documented += shapeLine(uint32_t(std::stoul(cells[0].substr(1), nullptr, 16)), cells[1], payload, size);
    }
    for (const ChunkShape& chunk : worldformat::chunkShapes) header += shapeLine(chunk.id, chunk.name, chunk.payload, chunk.size);
    EXPECT_EQ(documented, header);
}

// A world with an element of every kind open and room for one more, a
// targeted diffuse map and a current track and line with one point: any
// chunk of the format applies to it with a payload of zeros.
Bytes everyKindOpen() {
    WorldWriter w;
    w.objectCount(2).cameraCount(2).materialCount(2).shapeCount(2).lightCount(2);
    w.newMaterial().diffuseMap();
    w.newShape().lineCount(2).newLine().pointCount(1);
    w.newCamera().newLight().newBody();
    return w.bytes();
}

// The bytes the loader reads for chunk `id` after the chunks of `opened`,
// its payload being an int32 1 and zeros; -1 when it takes `id` for an
// unknown identifier.
int64_t bytesRead(const Bytes& opened, uint32_t id) {
    Bytes bytes = opened;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back((unsigned char)(id >> shift));
    bytes.push_back(1);
    bytes.resize(bytes.size() + 63, 0);
    World world;
    WorldFile file(bytes.data(), bytes.size(), "probe");
    WorldReader reader(world, file);
    while (file.position < int64_t(opened.size())) readChunk(reader);
    const bool known = readChunk(reader) == 1;
    const int64_t read = file.position - int64_t(opened.size());
    return known ? read : -1;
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

TEST(WorldFormatReference, TheLoaderKnowsExactlyTheFormatsChunks) {
    const Bytes opened = everyKindOpen();
    World check;
    ASSERT_EQ(readWorldBytes(check, opened.data(), opened.size(), "opened").detail, "");

    std::set<uint32_t> known, format;
    for (uint32_t id = 0; id <= 0xFFFF; ++id)
        if (bytesRead(opened, id) >= 0) known.insert(id);
    for (const ChunkShape& chunk : worldformat::chunkShapes) format.insert(chunk.id);
    EXPECT_EQ(hexList(without(known, format)), "") << "chunks the loader knows that world/world_format.h lacks";
    EXPECT_EQ(hexList(without(format, known)), "") << "chunks of world/world_format.h the loader does not know";
    // Identifiers are 32 bits wide: their upper half is not ignored.
    for (uint32_t id : format) {
        EXPECT_EQ(bytesRead(opened, id | 0x10000u), -1) << std::hex << id;
        EXPECT_EQ(bytesRead(opened, id | 0x80000000u), -1) << std::hex << id;
    }
}

TEST(WorldFormatReference, TheLoaderReadsThePayloadEachChunkHas) {
    const Bytes opened = everyKindOpen();
    // Texture faces take their number from the body's faces. (A face refers
    // to a material, after which a count of materials is refused.)
    WorldWriter faced;
    faced.rawBytes(opened).vertices({{0, 0, 0}}).faces({{0, 0, 0, 0}});
    for (const ChunkShape& chunk : worldformat::chunkShapes) {
        // The payload is 01 00 00 00 ...: a text of one byte, one counted
        // record, and the one face or point counted before.
        const size_t payload = chunk.payload == Payload::text           ? 2
                               : chunk.payload == Payload::countedRecords ? 4 + chunk.size
                                                                          : chunk.size;
        const Bytes& before = chunk.id == worldformat::bodyTextureFaces ? faced.bytes() : opened;
        EXPECT_EQ(bytesRead(before, chunk.id), int64_t(4 + payload)) << chunk.name;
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
