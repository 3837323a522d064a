// The format's own rules, each shown by a small file that the loader reads
// without post-load steps.
#include "world/loader.h"
#include "world/world_file.h"
#include "support/world_files.h"
#include "world/world_format.h"

#include <gtest/gtest.h>

#include "platform/gl.h"

#include <functional>
#include <string>

namespace {

// Pairs a writer of a small sound file with a check of what reading it leaves behind. A case is
// first read whole, to prove the file sound, and then again chunk by chunk into a fresh world, so
// that the check sees both the world and the reader's cursors. Chunks without an index of their
// own go to the element, map or track selected last, so the order of the writer calls is part of
// what a case tests. A last test pins down the return values of readChunk.
struct FormatCase {
    const char* name;
    std::function<void(WorldWriter&)> write;
    std::function<void(const World&, const WorldReader&)> check;
};

// A transform with only its position set; axis, angle and reserved stay zero.
Transform at(Vec3 position) { return {{}, 0.0f, position, {}}; }

// Leaves body 0 open, so the chunks written next, samples included, belong to it.
void oneBody(WorldWriter& w) { w.objectCount(1).newBody(); }

const FormatCase formatCases[] = {
    {"SamplesAreStoredInReverseFileOrder",
     [](WorldWriter& w) {
         oneBody(w);
         // Written from the latest frame to the earliest; the reader turns them round, so the
         // file's last sample, frame 0, gets index 0.
         w.positionSamples({{90, {9, 0, 0}}, {60, {6, 0, 0}}, {30, {3, 0, 0}}, {0, {0, 0, 0}}});
         w.rotationSamples({{20, {1, 2, 3, 4}}, {10, {5, 6, 7, 8}}});
     },
     [](const World& world, const WorldReader&) {
         const AnimationTrack& track = world.bodies[0].node.track;
         ASSERT_EQ(track.positionSampleCount, 4);
         for (int i = 0; i < 4; ++i) {
             EXPECT_EQ(track.positionSamples[i].frame, 30 * i);
             EXPECT_EQ(track.positionSamples[i].position.x, 3.0f * i);
         }
         ASSERT_EQ(track.rotationSampleCount, 2);
         // The file has frame 20 before frame 10, so the second record, with the values 5 to 8,
         // comes first in memory.
         EXPECT_EQ(track.rotationSamples[0].frame, 10);
         EXPECT_EQ(track.rotationSamples[0].value[3], 8.0f);
         // Positions in a track count towards the extent: 9 is the x of the sample at frame 90.
         EXPECT_EQ(world.extent, 9.0f);
     }},
    {"OpacityIsOneMinusTransparency",
     [](WorldWriter& w) { w.materialCount(2).newMaterial().transparency(0.25f).newMaterial().diffuse({0.5f, 0, 0}); },
     [](const World& world, const WorldReader&) {
         // 1 - 0.25 = 0.75.
         EXPECT_EQ(world.materials[0].opacity, 0.75f);
         // A material without a transparency chunk keeps opacity 0; it does not become opaque by
         // default.
         EXPECT_EQ(world.materials[1].opacity, 0.0f);
         EXPECT_EQ(world.materials[1].diffuse.x, 0.5f);
     }},
    {"LightsAreBoundFromLight1On",
     [](WorldWriter& w) {
         // Type, colour and intensity follow the third opener, so they belong to light 2.
         w.lightCount(3).newLight().newLight().newLight().lightType(2).lightColor({1, 0.5f, 0}).lightIntensity(0.8f);
     },
     [](const World& world, const WorldReader&) {
         ASSERT_EQ(world.lightCount, 3);
         for (int i = 0; i < 3; ++i) {
             EXPECT_TRUE(world.lights[i].enabled);
             // Light index 0 takes GL_LIGHT1, so GL_LIGHT0 is not given to a light of the file.
             EXPECT_EQ(world.lights[i].glLight, GL_LIGHT1 + i);
         }
         EXPECT_EQ(world.lights[2].glLight, GL_LIGHT3);
         EXPECT_EQ(world.lights[2].type, 2);
         EXPECT_EQ(world.lights[2].color.y, 0.5f);
         EXPECT_EQ(world.lights[2].intensity, 0.8f);
     }},
    {"UnknownAndZeroIdentifiersConsumeFourBytes",
     [](WorldWriter& w) {
         // The unknown identifiers carry no payload. Had the reader skipped more than their four
         // bytes, it would have swallowed the opener or the transform that follows.
         w.objectCount(1).id(0x3704).newBody().id(0).id(0x1234).objectTransform(at({1, 2, 3}));
     },
     [](const World& world, const WorldReader& reader) {
         EXPECT_EQ(reader.currentBody, 0);
         EXPECT_EQ(world.bodies[0].node.transform.position.z, 3.0f);
     }},
    {"EndOfWorldChangesNothing",
     [](WorldWriter& w) {
         // Chunks after the end marker are still read: the body is opened and given its material
         // behind it.
         w.materialCount(1).newMaterial().objectCount(1).endOfWorld().newBody().scaleSample().bodyMaterial(0);
     },
     [](const World& world, const WorldReader&) { EXPECT_EQ(world.bodies[0].material, &world.materials[0]); }},
    {"ThreeTrailingZeroBytesAreNoChunk",
     [](WorldWriter& w) { oneBody(w); w.rawBytes({0, 0, 0}); },
     [](const World&, const WorldReader& reader) { EXPECT_EQ(reader.currentBody, 0); }},
    {"TextureFacesFollowTheFaceCount",
     [](WorldWriter& w) {
         // Zeroed records name material 0 and vertex 0 three times, so the file needs one material
         // and one vertex to be sound.
         std::vector<FaceRecord> faces(12);
         std::vector<TextureFaceRecord> textureFaces;
         // Record 11 becomes {11, 12, 13}, which is where the 13 in the check comes from.
         for (int32_t i = 0; i < 12; ++i) textureFaces.push_back({i, i + 1, i + 2});
         w.materialCount(1).newMaterial().objectCount(1).newBody();
         // The faces must come before the texture faces, whose number is taken from the face
         // count. The texture vertex chunk is empty, yet the texture indices are not refused as
         // out of range.
         w.vertices({{1, 1, 1}}).textureVertices({}).faces(faces).textureFaces(textureFaces);
         // Read correctly only if exactly twelve texture faces were consumed before it.
         w.objectTransform(at({0, 0, 7}));
     },
     [](const World& world, const WorldReader&) {
         const Body& body = world.bodies[0];
         // The flag records that the chunk was present, even with a count of 0.
         EXPECT_TRUE(body.hasTextureVertices);
         EXPECT_EQ(body.textureVertexCount, 0);
         ASSERT_EQ(body.faceCount, 12);
         EXPECT_EQ(body.faces[11].textureVertexIndices[2], 13);
         EXPECT_EQ(body.faces[11].material, &world.materials[0]);
         EXPECT_EQ(body.node.transform.position.z, 7.0f);
     }},
    {"MapChunksFillTheTargetedMap",
     [](WorldWriter& w) {
         // With no material open yet, the mapScale identifier stands alone without its two
         // numbers. Reading a payload here would swallow the opener behind it.
         w.materialCount(1).id(worldformat::mapScale).newMaterial();
         w.diffuseMap().mapName("wood").mapFileName("wood.jpg").mapScale(2, 3);
         // Choosing the reflection map redirects the map chunks that follow, and environmentMap
         // does not change that target.
         w.reflectionMap().environmentMap().mapFileName("sky.jpg").mapOffset(0.5f, 0.25f);
     },
     [](const World& world, const WorldReader& reader) {
         const Material& material = world.materials[0];
         ASSERT_TRUE(material.hasDiffuseMap && material.hasReflectionMap);
         EXPECT_STREQ(material.diffuseMap->name, "wood");
         EXPECT_STREQ(material.diffuseMap->fileName, "wood.jpg");
         EXPECT_EQ(material.diffuseMap->vScale, 3.0f);
         // Fields without a chunk keep their defaults: offset 0 and, below, scale 1.
         EXPECT_EQ(material.diffuseMap->uOffset, 0.0f);
         EXPECT_STREQ(material.reflectionMap->fileName, "sky.jpg");
         EXPECT_EQ(material.reflectionMap->uScale, 1.0f);
         EXPECT_EQ(material.reflectionMap->vOffset, 0.25f);
         // The two targets exclude each other: selecting the reflection map cleared the diffuse
         // one.
         EXPECT_TRUE(reader.mapTargetReflection);
         EXPECT_FALSE(reader.mapTargetDiffuse);
     }},
    {"ATextWithoutItsZeroByteEndsAtItsLimit",
     [](WorldWriter& w) {
         // Fifty bytes with no zero among them fill the limit. All fifty are consumed, but only 49
         // letters are kept, as the last place is needed for the terminator.
         w.materialCount(1).newMaterial().id(worldformat::materialName).rawBytes(std::vector<unsigned char>(50, 'm'));
         // A long map name is cut to fit and leaves the file name beside it alone.
         w.ambient({0.25f, 0, 0}).diffuseMap().mapFileName("f.jpg").mapName(std::string(80, 'n')).mapScale(2, 2);
     },
     [](const World& world, const WorldReader&) {
         const Material& material = world.materials[0];
         EXPECT_EQ(std::string(material.name), std::string(49, 'm'));
         EXPECT_EQ(material.ambient.x, 0.25f);
         EXPECT_EQ(std::string(material.diffuseMap->name), std::string(49, 'n'));
         EXPECT_STREQ(material.diffuseMap->fileName, "f.jpg");
         EXPECT_EQ(material.diffuseMap->uScale, 2.0f);
     }},
    {"ExtentIsTheLargestSignedCoordinate",
     [](WorldWriter& w) {
         oneBody(w);
         // The result is 3, not 9: signs are kept, so -9 does not count as large.
         w.vertices({{-5, 2, 3}, {-9, -1, 0}});
         // Neither line points nor texture vertices count towards the extent, otherwise it would
         // be 100 or 60. The texture vertices still go to the body, which stays open while a shape
         // is read.
         w.shapeCount(1).newShape().lineCount(1).newLine().pointCount(1).points({{100, 100, 100}});
         w.textureVertices({{50, 60}});
     },
     [](const World& world, const WorldReader&) { EXPECT_EQ(world.extent, 3.0f); }},
    {"ExtentStaysZeroWithoutPositiveCoordinates",
     [](WorldWriter& w) {
         oneBody(w);
         w.vertices({{-5, -2, 0}}).objectTransform(at({-1, -1, -1}));
     },
     [](const World& world, const WorldReader&) { EXPECT_EQ(world.extent, 0.0f); }},
    {"CameraChunksKeepOnlyThePosition",
     [](WorldWriter& w) {
         w.cameraCount(1).newCamera();
         // Axis, angle and reserved part are given values other than zero so that the check can
         // see them dropped. The samples stand between eye and center and so go to the eye's
         // track.
         w.cameraEye({{1, 1, 1}, 45.0f, {1, 2, 3}, {4, 4, 4}}).positionSamples({{0, {0, 0, 8}}});
         w.cameraCenter({{1, 0, 0}, 10.0f, {4, 5, 6}, {7, 7, 7}}).cameraFov(60.0f);
     },
     [](const World& world, const WorldReader& reader) {
         const Camera& camera = world.cameras[0];
         EXPECT_EQ(camera.eye.transform.position.z, 3.0f);
         EXPECT_EQ(camera.center.transform.position.x, 4.0f);
         for (const Node* node : {&camera.eye, &camera.center}) {
             EXPECT_EQ(node->transform.axis.x, 0.0f);
             EXPECT_EQ(node->transform.angle, 0.0f);
             EXPECT_EQ(node->transform.reserved.x, 0.0f);
         }
         EXPECT_EQ(camera.eye.track.positionSampleCount, 1);
         EXPECT_EQ(camera.fov, 60.0f);
         EXPECT_EQ(reader.currentTrack, &camera.center.track);
         // The 8 is the z of the eye's sample; the largest coordinate of the two positions is only
         // 6.
         EXPECT_EQ(world.extent, 8.0f);
     }},
    {"ShapesLinesAndPoints",
     [](WorldWriter& w) {
         w.shapeCount(1).newShape().lineCount(2).shapeTransform({{0, 1, 0}, 30.0f, {1, 0, 0}, {}});
         w.newLine().lineFlag().pointCount(5).points({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
         // A line may announce no points and still have a points chunk, which then holds no
         // records.
         w.newLine().pointCount(0).points({});
         w.animationInfo(10, 99, 25);
     },
     [](const World& world, const WorldReader& reader) {
         const Shape& shape = world.shapes[0];
         EXPECT_EQ(shape.transform.angle, 30.0f);
         ASSERT_EQ(shape.lineCount, 2);
         EXPECT_TRUE(shape.lines[0].flag);
         EXPECT_FALSE(shape.lines[1].flag);
         EXPECT_EQ(shape.lines[0].vertices[4].position.x, 5.0f);
         EXPECT_EQ(reader.currentLine, &shape.lines[1]);
         EXPECT_EQ(world.startFrame, 10);
         EXPECT_EQ(world.numOfFrames, 99);
         EXPECT_EQ(world.framesPerSecond, 25);
         // The 1 comes from the position in the shape's transform; the points, which reach 5, are
         // left out.
         EXPECT_EQ(world.extent, 1.0f);
     }},
    {"AnnouncedElementsMayBeLeftUnopened",
     [](WorldWriter& w) {
         // Only material 0 is opened, yet index 2 is valid: references are checked against the
         // announced count, 3, not against the number opened.
         w.materialCount(3).newMaterial().objectCount(4).newBody().bodyMaterial(2).cameraCount(2).newCamera();
         w.lightCount(3).newLight().shapeCount(5).newShape().lineCount(3).newLine();
     },
     [](const World& world, const WorldReader&) {
         EXPECT_EQ(world.materialCount, 3);
         EXPECT_EQ(world.bodies[0].material, &world.materials[2]) << "an unopened material is still there";
         EXPECT_EQ(world.bodyCount, 4);
         EXPECT_EQ(world.bodies[3].material, nullptr);
         EXPECT_EQ(world.cameraCount, 2);
         ASSERT_EQ(world.lightCount, 3);
         // It is the opener that enables a light; an announced light without one exists but stays
         // off.
         EXPECT_TRUE(world.lights[0].enabled);
         EXPECT_FALSE(world.lights[2].enabled);
         ASSERT_EQ(world.shapeCount, 5);
         EXPECT_EQ(world.shapes[0].lineCount, 3);
         EXPECT_EQ(world.shapes[4].lineCount, 0);
     }},
    {"LightNodesAndMaterialFlags",
     [](WorldWriter& w) {
         w.lightCount(1).newLight().lightEye({{0, 0, 1}, 5.0f, {1, 2, 3}, {}}).lightTarget(at({0, 6, 0}));
         // Follows the target chunk, so the sample lands in the target's track and the eye's stays
         // empty.
         w.positionSamples({{0, {0, 0, 0}}});
         w.materialCount(1).newMaterial().materialName("steel").selfIlluminated().twoSided().wired().faceMap();
         w.soften().faceted().specular({0, 0, 1}).shininess(0.5f).glossy(0.25f);
     },
     [](const World& world, const WorldReader&) {
         const Light& light = world.lights[0];
         // Unlike a camera's nodes, a light's eye keeps the angle from the file.
         EXPECT_EQ(light.eye.transform.angle, 5.0f);
         EXPECT_EQ(light.target.transform.position.y, 6.0f);
         EXPECT_EQ(light.target.track.positionSampleCount, 1);
         EXPECT_EQ(light.eye.track.positionSampleCount, 0);
         const Material& m = world.materials[0];
         EXPECT_STREQ(m.name, "steel");
         EXPECT_TRUE(m.selfIlluminated && m.twoSided && m.wired && m.faceMap && m.soften && m.faceted);
         EXPECT_EQ(m.specular.z, 1.0f);
         EXPECT_EQ(m.shininess, 0.5f);
         EXPECT_EQ(m.glossy, 0.25f);
         EXPECT_EQ(world.extent, 6.0f);
     }},
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class LoaderFormat : public ::testing::TestWithParam<FormatCase> {};

// Read chunk by chunk so that the cursors the reading leaves can be seen too;
// the whole-file read must find the same bytes sound.
TEST_P(LoaderFormat, ReadsAsTheFormatSays) {
    WorldWriter writer;
    GetParam().write(writer);
    World whole;
    // Stops the test here if the file is damaged, since the checks index arrays that a refused
    // world would not have.
    ASSERT_EQ(readWritten(whole, writer), "");
    const std::vector<unsigned char>& bytes = writer.bytes();
    WorldFile file(bytes.data(), bytes.size(), "test.wld");
    World world;
    // The reader holds the cursors, such as the current body, line, track and map target, which
    // the whole-file read does not hand out.
    WorldReader reader(world, file);
    while (!file.endOfFile && file.damage.empty()) readChunk(reader);
    ASSERT_EQ(file.damage, "");
    GetParam().check(world, reader);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderFormat, ::testing::ValuesIn(formatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderFormat, ReadChunkResults) {
    WorldWriter writer;
    // Laid out as 8 bytes of count, three bare identifiers of 4 bytes and a tail of 2, so the five
    // reads below end with the tail.
    writer.objectCount(1).id(0x3705).id(0).endOfWorld().rawBytes({1, 2});
    const std::vector<unsigned char>& bytes = writer.bytes();
    WorldFile file(bytes.data(), bytes.size(), "results.wld");
    World world;
    WorldReader reader(world, file);
    EXPECT_EQ(readChunk(reader), 1);
    // An unknown identifier, a zero one and the end of the file all give -1, so a reading loop
    // must look at endOfFile and not at this result.
    EXPECT_EQ(readChunk(reader), -1);
    EXPECT_EQ(readChunk(reader), -1);
    // The end marker is a known chunk and gives 1 like any other; it does not end the file.
    EXPECT_EQ(readChunk(reader), 1);
    // Two bytes are still left, and the end is noticed only by the read that fails to get an
    // identifier.
    EXPECT_FALSE(file.endOfFile);
    // Two bytes cannot make an identifier: that is the end.
    EXPECT_EQ(readChunk(reader), -1);
    EXPECT_TRUE(file.endOfFile);
    // Reading on after the end is allowed and gives the same result again.
    EXPECT_EQ(readChunk(reader), -1);
    EXPECT_EQ(world.bodyCount, 1);
}

}  // namespace
