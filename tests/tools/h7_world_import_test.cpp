// h7 world import: small models in several formats, written by the tests,
// become world files the loader reads back; their textures become JPEG files
// beside the world.
#include "platform/jpeg.h"
#include "support/temp_dir.h"
#include "support/world_files.h"
#include "tools/h7_run.h"
#include "world/loader.h"
#include "world/world.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Imports `model` (a file in the test directory, which is also the
// presentation directory) and reads the world back without post-load steps.
H7Result importAndRead(const std::string& model, World& world, const std::string& options = "") {
    // Paths are made by plain joining, so testDirectory() has to end in a slash. The world is
    // called after the whole model name, "two.obj.wld", which is why the textures expected below
    // begin with "two.obj_".
    const std::string dir = testDirectory();
    const H7Result result =
        runH7("world import " + options + " -C '" + dir + "' '" + dir + model + "' -o '" + dir + model + ".wld'");
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed import `world` stays as the caller made it, so callers assert the body count
    // before they index.
    EXPECT_EQ(result.status, 0) << result.err;
    if (result.status == 0) {
        // readWorldFile() answers with an error text; an empty one means success.
        EXPECT_EQ(readWorldFile(world, dir + model + ".wld"), "");
    }
    return result;
}

// Compares within a tolerance because values pass through text and arithmetic on the way into the
// world.
void expectVec3(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Two objects with different materials: one with a map and half opacity, the other with neither,
// so that a value carried over from one body to the next would show.
TEST(H7WorldImport, ObjWithMtlGivesABodyPerObjectWithItsMaterial) {
    writeText(testDirectory() + "two.mtl",
              "newmtl red\nKd 1 0 0\nd 0.5\nmap_Kd red.png\n"
              "newmtl blue\nKd 0 0 1\n");
    const unsigned char red[3] = {255, 0, 0};
    // The picture has to exist before the import, or the material would be written without its
    // map.
    ASSERT_TRUE(stbi_write_png((testDirectory() + "red.png").c_str(), 1, 1, 3, red, 3));
    // OBJ numbers vertices through the whole file: the second object uses vertices 1 to 3 of the
    // first again, this time without texture coordinates.
    writeText(testDirectory() + "two.obj",
              "mtllib two.mtl\n"
              "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "o first\nusemtl red\nf 1/1 2/2 3/3 4/4\n"
              "o second\nusemtl blue\nf 1 2 3\n");
    World world;
    importAndRead("two.obj", world);
    // ASSERT, since the lines below index the bodies.
    ASSERT_EQ(world.bodyCount, 2);
    const Body& quad = world.bodies[0];
    EXPECT_EQ(quad.faceCount, 2) << "the quad is triangulated";
    EXPECT_TRUE(quad.hasTextureVertices);
    ASSERT_NE(quad.material, nullptr);
    expectVec3(quad.material->diffuse, 1, 0, 0);
    // The player colours bodies with their ambient colour.
    expectVec3(quad.material->ambient, 1, 0, 0);
    EXPECT_NEAR(quad.material->opacity, 0.5f, 1e-6f);
    ASSERT_TRUE(quad.material->hasDiffuseMap);
    // Made of the world's name without its extension, the picture's name and ".jpg". No folder
    // precedes it because the world lies directly in the presentation directory.
    EXPECT_STREQ(quad.material->diffuseMap->fileName, "two.obj_red.jpg");
    // Compares pointers: the face refers to the very same material object as its body.
    EXPECT_EQ(quad.faces[0].material, quad.material);
    // Corners count within the body's own vertices and not in the file's common list, so each must
    // stay below the body's vertex count.
    for (int i = 0; i < quad.faceCount; ++i)
        for (int corner : quad.faces[i].vertexIndices) EXPECT_LT(corner, quad.vertexCount);
    ASSERT_EQ(world.bodies[1].faceCount, 1);
    expectVec3(world.bodies[1].material->diffuse, 0, 0, 1);
    // The blue material states no opacity, so this is the default and not a value from the file.
    EXPECT_NEAR(world.bodies[1].material->opacity, 1.0f, 1e-6f) << "opaque reads as opacity 1";
}

// A format without materials or objects still has to give one body that can be drawn.
TEST(H7WorldImport, AsciiPlyQuadBecomesTwoTriangles) {
    writeText(testDirectory() + "quad.ply",
              "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
              "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
              "0 0 0\n4 0 0\n4 4 0\n0 4 0\n4 0 1 2 3\n");
    World world;
    // The file holds neither a camera nor a light; the options exercise the import with both
    // turned off.
    importAndRead("quad.ply", world, "--no-camera --no-light");
    ASSERT_EQ(world.bodyCount, 1);
    // The two triangles share the corners of their common edge: four vertices are kept, not six.
    EXPECT_EQ(world.bodies[0].vertexCount, 4);
    EXPECT_EQ(world.bodies[0].faceCount, 2);
    // The quad reaches from 0 to 4 along both x and y. 4 is exact in a float, so plain equality
    // will do.
    EXPECT_EQ(world.extent, 4.0f);
    // PLY names no material here, yet the body must have one.
    EXPECT_NE(world.bodies[0].material, nullptr);
}

// Packs three bytes into 24 bits and writes them as four digits, with '=' for each byte missing at
// the end. The bytes 1 and 2 give 0x010200, digits 0, 16 and 8, so "AQI=".
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned n = unsigned(bytes[i]) << 16 | (i + 1 < bytes.size() ? unsigned(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += digits[n >> 18 & 63];
        text += digits[n >> 12 & 63];
        text += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return text;
}

// Callers have to state T: the values are written as plain integers in the braces, and a deduced
// int would store the wrong bytes where floats are meant.
template <typename T>
void append(std::vector<unsigned char>& bytes, std::initializer_list<T> values) {
    for (T value : values) {
        unsigned char raw[sizeof(T)];
        // Copies in the machine's byte order. glTF buffers are little-endian, so the tests count
        // on a machine that is too.
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
}

// A triangle that moves from x = 0 to x = 3 in one second, a camera at z = 5
// and a point light, in one .gltf file with its buffer inside.
std::string animatedGltf() {
    // The parts follow each other at bytes 0, 36, 44 and 52 and end at 76. The byteOffset values
    // and byteLength in the JSON repeat these numbers by hand, so a change here has to be made
    // there too.
    std::vector<unsigned char> buffer;
    append<float>(buffer, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // 36 bytes of positions
    // Three indices take 6 bytes and would end at 42. The fourth value is only padding that moves
    // the floats after it to 44, a multiple of four as glTF requires; the buffer view therefore
    // counts 6 bytes and not 8.
    append<uint16_t>(buffer, {0, 1, 2, 0});               // indices, padded to 8 bytes
    append<float>(buffer, {0, 1});                        // key times
    // One translation of three floats for each key time: the origin at 0 s and x = 3 at 1 s.
    append<float>(buffer, {0, 0, 0, 3, 0, 0});            // key translations
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1, 2]}],
  "nodes": [{"name": "tri", "mesh": 0},
            {"name": "cam", "camera": 0, "translation": [0, 0, 5]},
            {"name": "lamp", "translation": [1, 2, 3], "extensions": {"KHR_lights_punctual": {"light": 0}}}],
  "extensionsUsed": ["KHR_lights_punctual"],
  "extensions": {"KHR_lights_punctual": {"lights": [{"type": "point", "color": [1, 0.5, 0], "intensity": 1}]}},
  "cameras": [{"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1, "aspectRatio": 1.5}}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [{"name": "half", "doubleSided": true, "alphaMode": "BLEND",
                 "pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.4, 0.6, 0.5]}}],
  "buffers": [{"byteLength": 76, "uri": "data:application/octet-stream;base64,)" +
           base64(buffer) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6},
                  {"buffer": 0, "byteOffset": 44, "byteLength": 8}, {"buffer": 0, "byteOffset": 52, "byteLength": 24}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
                {"bufferView": 2, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
                {"bufferView": 3, "componentType": 5126, "count": 2, "type": "VEC3"}],
  "animations": [{"channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}],
                  "samplers": [{"input": 2, "output": 3, "interpolation": "LINEAR"}]}]})";
}

TEST(H7WorldImport, GltfBringsMaterialCameraLightAndResampledTrack) {
    writeText(testDirectory() + "moving.gltf", animatedGltf());
    World world;
    importAndRead("moving.gltf", world);
    ASSERT_EQ(world.bodyCount, 1);
    const Body& body = world.bodies[0];
    ASSERT_EQ(body.faceCount, 1);
    // The vertex stays as the model gives it: the movement is kept in the node's track and not
    // worked into the vertices.
    expectVec3(body.vertices[1].position, 1, 0, 0);
    ASSERT_NE(body.material, nullptr);
    expectVec3(body.material->diffuse, 0.2f, 0.4f, 0.6f);
    // Opacity comes from the fourth number of baseColorFactor, the colour above from the first
    // three.
    EXPECT_NEAR(body.material->opacity, 0.5f, 1e-6f);
    EXPECT_TRUE(body.material->twoSided);

    // One second of keys at 30 frames per second: frames 0 to 30, ascending.
    const AnimationTrack& track = body.node.track;
    // Both ends are included: 1 s x 30 + 1 = 31 samples made from only two keys.
    ASSERT_EQ(track.positionSampleCount, 31);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(track.positionSamples[i].frame, i);
    // Frame 15 is half a second in, so a linear track stands halfway between 0 and 3.
    expectVec3(track.positionSamples[15].position, 1.5f, 0, 0);
    expectVec3(track.positionSamples[30].position, 3, 0, 0);
    // The number of the last frame, one less than the count of samples.
    EXPECT_EQ(world.numOfFrames, 30);
    EXPECT_EQ(world.framesPerSecond, 30);

    ASSERT_EQ(world.cameraCount, 1);
    expectVec3(world.cameras[0].eye.transform.position, 0, 0, 5);
    // A glTF camera looks along its negative z axis, so the point looked at lies one unit in front
    // of the eye: 5 - 1 = 4.
    expectVec3(world.cameras[0].center.transform.position, 0, 0, 4);
    ASSERT_EQ(world.lightCount, 1);
    const Light& light = world.lights[0];
    // The player gives OpenGL a light's y and z exchanged.
    expectVec3(light.eye.transform.position, 1, 3, 2);
    EXPECT_TRUE(light.enabled);
    // Checks only that red stays stronger than green, as in [1, 0.5, 0], which leaves the import
    // free to scale the light's strength.
    EXPECT_GT(light.color.x, light.color.y);
    EXPECT_EQ(light.color.z, 0.0f);
}

// A picture of one colour, as written by the image writers.
struct Swatch {
    int width, height;
    unsigned char rgb[3];
    // Rows follow each other without padding, three bytes a pixel: an 8 x 4 swatch gives 96 bytes.
    // Writers that ask for a row stride must therefore be given width * 3.
    std::vector<unsigned char> pixels() const {
        std::vector<unsigned char> p;
        for (int i = 0; i < width * height; ++i) p.insert(p.end(), rgb, rgb + 3);
        return p;
    }
};

// The middle pixel of a JPEG file, as the player decodes it; checks its size.
void expectJpeg(const std::string& path, const Swatch& swatch) {
    // The size is read first and asserted, because the buffer below is laid out for it and a
    // differing one would make the comparison meaningless.
    const platform::JpegHeader header = platform::readJpegHeader(path.c_str());
    ASSERT_EQ(header.width, swatch.width) << path;
    ASSERT_EQ(header.height, swatch.height) << path;
    std::vector<unsigned char> rgb(size_t(header.width) * header.height * 3);
    ASSERT_TRUE(platform::decodeJpeg(path.c_str(), rgb.data(), header.width, header.height)) << path;
    // For 8 x 4 this is row 2, column 4: (2 * 8 + 4) * 3 = byte 60.
    const size_t middle = (size_t(header.height / 2) * header.width + header.width / 2) * 3;
    // JPEG loses a little even on a single colour, hence the margin of 6 steps out of 255.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(rgb[middle + c], swatch.rgb[c], 6) << path << " channel " << c;
}

// Callback for stb_image_write, with the target vector as its context. It appends, so it gives the
// right result even if the picture arrives in several pieces.
void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// Four materials name their pictures in four awkward ways; three have to be found in spite of
// that, and the fourth must be reported and left out.
TEST(H7WorldImport, TexturesBecomeJpegFilesBesideTheWorldNamedFromThePresentation) {
    namespace fs = std::filesystem;
    const std::string dir = testDirectory() + "textured";
    // The folder and the file "Brick.PNG" differ in letter case from the "textures\brick.png" of
    // the material, which matters on a file system that tells cases apart.
    fs::create_directories(dir + "/model/Textures");
    fs::create_directories(dir + "/data/worlds");
    // Each swatch has its own size and colour, so a picture written under another's name would be
    // noticed.
    const Swatch brick{8, 4, {200, 50, 30}}, wood{4, 4, {120, 80, 20}}, stone{4, 2, {90, 90, 160}};
    ASSERT_TRUE(stbi_write_png((dir + "/model/Textures/Brick.PNG").c_str(), brick.width, brick.height, 3,
                               brick.pixels().data(), brick.width * 3));
    ASSERT_TRUE(stbi_write_tga((dir + "/model/wood.tga").c_str(), wood.width, wood.height, 3, wood.pixels().data()));
    ASSERT_TRUE(
        stbi_write_bmp((dir + "/model/stone.bmp").c_str(), stone.width, stone.height, 3, stone.pixels().data()));
    // Names as Windows authors leave them: backslashes, another letter case,
    // a path on their own disk; and one picture that is missing.
    writeText(dir + "/model/house.mtl",
              "newmtl brick\nKd 1 1 1\nmap_Kd textures\\brick.png\n"
              "newmtl wood\nKd 1 1 1\nmap_Kd wood.tga\n"
              "newmtl stone\nKd 1 1 1\nmap_Kd C:\\Users\\someone\\stone.bmp\n"
              "newmtl lost\nKd 1 1 1\nmap_Kd missing.png\n");
    std::string obj = "mtllib house.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    // All four objects reuse the same quad. Their order decides the order of the bodies, by which
    // the results are looked up below.
    for (const char* material : {"brick", "wood", "stone", "lost"})
        obj += std::string("o ") + material + "\nusemtl " + material + "\nf 1/1 2/2 3/3 4/4\n";
    writeText(dir + "/model/house.obj", obj);

    // Model and world are given relative to the working directory, which is also the presentation
    // directory, so the message below quotes the short path.
    const H7Result result = runH7("world import -C '" + dir + "' model/house.obj -o data/worlds/house.h7w", dir);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(", 3 textures"), std::string::npos) << result.out;
    // The whole of standard error: the missing picture is the only complaint, so the other three
    // were matched without a warning.
    EXPECT_EQ(result.err,
              "h7: model/house.obj: texture 'missing.png' is not found: its material is drawn without it\n");
    World world;
    ASSERT_EQ(readWorldFile(world, dir + "/data/worlds/house.h7w"), "");
    ASSERT_EQ(world.bodyCount, 4);
    // Paths count from the presentation directory. "Brick" keeps the letter case of the file on
    // disk, not that of the material library.
    const std::pair<const char*, Swatch> expected[] = {
        {"data/worlds/house_Brick.jpg", brick},
        {"data/worlds/house_wood.jpg", wood},
        {"data/worlds/house_stone.jpg", stone}};
    for (int i = 0; i < 3; ++i) {
        const Material& material = *world.bodies[i].material;
        ASSERT_TRUE(material.hasDiffuseMap) << i;
        EXPECT_STREQ(material.diffuseMap->fileName, expected[i].first);
        expectJpeg(dir + "/" + expected[i].first, expected[i].second);
    }
    // The body itself is still imported; only its map is dropped.
    EXPECT_FALSE(world.bodies[3].material->hasDiffuseMap) << "a missing picture would draw as the font";
}

// The picture exists only as base64 text inside the model, so the import has no file name to call
// it by.
TEST(H7WorldImport, AnEmbeddedPictureBecomesAJpegFile) {
    const Swatch leaf{2, 2, {10, 200, 40}};
    std::vector<unsigned char> png;
    // The last argument is the row stride: 2 pixels x 3 bytes.
    ASSERT_TRUE(stbi_write_png_to_func(appendBytes, &png, leaf.width, leaf.height, 3, leaf.pixels().data(), 6));
    std::vector<unsigned char> buffer;
    // Nine floats of positions and six of texture coordinates, 60 bytes; the second buffer view
    // starts at byte 36.
    append<float>(buffer, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1});  // positions, then coordinates
    writeText(testDirectory() + "leaf.gltf",
              R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0}], "images": [{"uri": "data:image/png;base64,)" + base64(png) + R"("}],
  "buffers": [{"byteLength": 60, "uri": "data:application/octet-stream;base64,)" + base64(buffer) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 24}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"}]})");
    World world;
    const H7Result result = importAndRead("leaf.gltf", world);
    EXPECT_NE(result.out.find(", 1 textures"), std::string::npos) << result.out;
    ASSERT_EQ(world.bodyCount, 1);
    ASSERT_TRUE(world.bodies[0].material->hasDiffuseMap);
    // With no name to take over, the picture is called "embedded" and a number.
    EXPECT_STREQ(world.bodies[0].material->diffuseMap->fileName, "leaf.gltf_embedded0.jpg");
    expectJpeg(testDirectory() + "leaf.gltf_embedded0.jpg", leaf);
}

// A map needs texture coordinates, and this mesh has none. The import must make them up, say so,
// and still leave every face with valid indices.
TEST(H7WorldImport, AMappedMeshWithoutTextureCoordinatesGetsThemWithAWarning) {
    const unsigned char grey[3] = {128, 128, 128};
    ASSERT_TRUE(stbi_write_png((testDirectory() + "grey.png").c_str(), 1, 1, 3, grey, 3));
    writeText(testDirectory() + "bare.mtl", "newmtl mapped\nKd 1 1 1\nmap_Kd grey.png\n");
    writeText(testDirectory() + "bare.obj",
              "mtllib bare.mtl\nusemtl mapped\nv 0 0 0\nv 4 0 0\nv 4 2 0\nv 0 2 0\nf 1 2 3 4\n");
    World world;
    const H7Result result = importAndRead("bare.obj", world);
    EXPECT_NE(result.err.find("has no texture coordinates for its map: the picture is projected across it"),
              std::string::npos)
        << result.err;
    ASSERT_EQ(world.bodyCount, 1);
    const Body& body = world.bodies[0];
    ASSERT_TRUE(body.material->hasDiffuseMap);
    ASSERT_TRUE(body.hasTextureVertices);
    // One made-up coordinate for each vertex.
    ASSERT_EQ(body.textureVertexCount, body.vertexCount);
    for (int i = 0; i < body.faceCount; ++i)
        for (int corner : body.faces[i].textureVertexIndices) EXPECT_LT(corner, body.textureVertexCount);
    // The two start at the opposite ends, so the first value read replaces them unless it already
    // lies there. u and v are gathered together, and any value below 0 or above 1 would show in
    // the checks that follow.
    float lowest = 1, highest = 0;
    for (int i = 0; i < body.textureVertexCount; ++i)
        for (float value : {body.textureVertices[i].u, body.textureVertices[i].v}) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    // Exact equality works because the outermost vertices should land precisely on the picture's
    // edges.
    EXPECT_EQ(lowest, 0.0f) << "the picture spans the mesh once";
    EXPECT_EQ(highest, 1.0f);
}

}  // namespace
