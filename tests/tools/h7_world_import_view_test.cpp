// h7 world import makes models viewable: a model without a camera gets one
// that frames it, a model without lights a key light, and the cameras of
// 3DS and ASE files look where those formats mean. Checked on frames the
// player draws of the imported worlds.
#include "support/gl_test.h"
#include "support/jpeg_fixture.h"
#include "support/mp3_fixture.h"
#include "support/temp_dir.h"
#include "support/scaled_picture.h"
#include "support/world_files.h"
#include "tools/h7_run.h"
#include "world/loader.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Where importInto writes the world of MODEL, relative to the presentation's directory.
std::string worldOf(const std::string& model) { return "data/" + model.substr(0, model.find('.')) + ".h7w"; }

// Imports dir/MODEL into dir/data/NAME.h7w, the presentation's directory being dir.
H7Result importInto(const std::string& dir, const std::string& model, const std::string& options = "") {
    // The name is cut at its first dot: box.obj gives data/box.h7w. Models that differ only after
    // that dot would share one world file.
    const std::string world = worldOf(model);
    // Paths are quoted, but the options stand bare so that one string can carry several, as
    // "--no-camera --no-light" does.
    return runH7("world import " + options + " -C '" + dir + "' '" + dir + "/" + model + "' -o '" + dir + "/" + world +
                 "'");
}

// Where the lit model lands in a 640 x 480 frame: the pixels brighter than
// the black background.
struct Spot {
    // Stays 0 when the frame is black throughout or could not be read; the centroid is then 0, 0
    // and means nothing.
    int pixels = 0;
    double x = 0, y = 0;  // centroid
    // The bounds start inside out, so the first lit pixel sets all four; a spot without pixels
    // keeps left greater than right.
    int left = 640, right = -1, top = 480, bottom = -1;
};

// Reports an unreadable or wrongly sized picture as a test failure and returns an empty spot, so
// the caller goes on and its own pixel counts fail too.
Spot modelSpot(const std::string& ppmPath) {
    std::string error;
    const RgbPicture frame = readPpm(ppmPath, error);
    Spot spot;
    // The scan below indexes a fixed 640 x 480 grid, so a smaller picture would be read past its
    // end.
    if (frame.width != 640 || frame.height != 480) {
        ADD_FAILURE() << ppmPath << " is not a 640 x 480 frame " << error;
        return spot;
    }
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Rows are stored top down without padding, three bytes a pixel: x = 2, y = 1 is pixel
            // 642, at byte 1926.
            const unsigned char* rgb = frame.rgb.data() + size_t(y * 640 + x) * 3;
            // The brightest channel decides, so a purely red pixel counts although its green and
            // blue are dark; values below 20 pass for background.
            if (std::max({rgb[0], rgb[1], rgb[2]}) < 20) continue;
            ++spot.pixels;
            spot.x += x;
            spot.y += y;
            spot.left = std::min(spot.left, x);
            spot.right = std::max(spot.right, x);
            spot.top = std::min(spot.top, y);
            spot.bottom = std::max(spot.bottom, y);
        }
    // Until here x and y hold sums. Dividing them for an empty spot would give NaN instead of 0.
    if (spot.pixels) {
        spot.x /= spot.pixels;
        spot.y /= spot.pixels;
    }
    return spot;
}

// Plays the world on black and captures the frame at 0.5 s; the console
// lines go to console.txt in dir.
Spot renderedSpot(const std::string& dir, const std::string& world) {
    // The script is written anew on each call, so a directory can be rendered again with another
    // world. The black clear colour is what lets modelSpot tell model from background.
    writeText(dir + "/data/errortest.qms", "createScene 0 " + world + "\nclearColor 0 0 0 0\nplayScene 0 0 10\n");
    const H7Result result = runH7("capture --fps 30 --at 500 --to 1000 --frames frames --console console.txt", dir);
    // Only EXPECT works here: the ASSERT macros return without a value, which a function returning
    // a Spot cannot do.
    EXPECT_EQ(result.status, 0) << result.err;
    return modelSpot(dir + "/frames/0000500.ppm");
}

// The centroid may be off by 32 pixels either way, 5 % of the width. The pixel count comes first
// because an empty or tiny spot says nothing about framing.
void expectFramedInTheMiddle(const Spot& spot, const std::string& what) {
    EXPECT_GT(spot.pixels, 2000) << what;
    EXPECT_NEAR(spot.x, 320, 32) << what;
    EXPECT_NEAR(spot.y, 240, 32) << what;
}

// A box from `low` to `high` as OBJ faces, in a red material.
std::string objBox(float lx, float ly, float lz, float hx, float hy, float hz) {
    // The material library is named relative to the model, so a test has to write box.mtl beside
    // the OBJ file. The bits of i pick the corner: bit 0 x, bit 1 y, bit 2 z, so i = 5 is (hx, ly,
    // hz).
    std::string text = "mtllib box.mtl\nusemtl red\n";
    for (int i = 0; i < 8; ++i)
        text += "v " + std::to_string(i & 1 ? hx : lx) + " " + std::to_string(i & 2 ? hy : ly) + " " +
                std::to_string(i & 4 ? hz : lz) + "\n";
    // OBJ counts vertices from 1, so corner i is vertex i + 1. The faces run counterclockwise seen
    // from outside: 1 3 4 2 goes up y, then along x, and its normal points to -z, out of the low z
    // side.
    return text + "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
}

// Checks the import twice: by the numbers in the world file, then by the frame the player draws
// from it.
TEST(H7WorldImportView, AModelWithoutCameraOrLightGetsACameraThatFramesItAndAKeyLight) {
    const std::string dir = makeDataDirectory("framed");
    writeText(dir + "/box.mtl", "newmtl red\nKd 0.9 0.1 0.1\n");
    // The box lies off the origin on all three axes, with its middle at (10, 5, -3), so a camera
    // that simply looked at the origin would fail the checks.
    writeText(dir + "/box.obj", objBox(9, 4, -4, 11, 6, -2));
    const H7Result result = importInto(dir, "box.obj");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("added a camera that frames the whole model (--no-camera leaves it out)"),
              std::string::npos);
    EXPECT_NE(result.out.find("added a key light (--no-light leaves it out)"), std::string::npos);

    World world;
    ASSERT_EQ(readWorldFile(world, dir + "/data/box.h7w"), "");
    ASSERT_EQ(world.cameraCount, 1);
    // The camera's center is the point it looks at: halfway between 9 and 11, 4 and 6, -4 and -2.
    const Vec3 centre = world.cameras[0].center.transform.position;
    EXPECT_NEAR(centre.x, 10, 1e-4);
    EXPECT_NEAR(centre.y, 5, 1e-4);
    EXPECT_NEAR(centre.z, -3, 1e-4);
    const Vec3 eye = world.cameras[0].eye.transform.position;
    EXPECT_NEAR(eye.x, 10, 1e-4) << "from the front";
    EXPECT_GT(eye.y, 5) << "and above";
    EXPECT_GT(eye.z, -3);
    ASSERT_EQ(world.lightCount, 1);
    // Stored with y and z exchanged, as the player hands them to OpenGL.
    const Vec3 light = world.lights[0].eye.transform.position;
    // With the exchange z holds the height, compared with the box's 5, and y the depth, compared
    // with its -3.
    EXPECT_GT(light.z, 5) << "the key light shines from above";
    EXPECT_GT(light.y, -3) << "and from the front";
    EXPECT_LT(light.x, 10) << "and from the viewer's left";
    EXPECT_EQ(world.framesPerSecond, 0) << "a still model never loops";

    const Spot spot = renderedSpot(dir, "data/box.h7w");
    expectFramedInTheMiddle(spot, "box");
    // Lit pixels in an outermost row or column would mean the box may go on outside the frame, so
    // the bounds must stay clear of the edges.
    EXPECT_GT(spot.left, 0) << "the whole box is in the frame";
    EXPECT_LT(spot.right, 639);
    EXPECT_GT(spot.top, 0);
    EXPECT_LT(spot.bottom, 479);
    // A camera too far back would pass the checks above; more than 200 of the 480 rows rules that
    // out.
    EXPECT_GT(spot.bottom - spot.top, 200) << "and fills it";
    EXPECT_EQ(readText(dir + "/console.txt").find("looping once again"), std::string::npos);
}

// The player's near plane grows with the largest coordinate: a small model
// far out would be cut by it if the camera came as close as for the others.
TEST(H7WorldImportView, AModelFarFromTheOriginIsStillSeen) {
    const std::string dir = makeDataDirectory("far");
    writeText(dir + "/box.mtl", "newmtl red\nKd 0.9 0.1 0.1\n");
    // An edge of 1 at a distance of 1000 along each axis: the coordinates are a thousand times the
    // size of the model.
    writeText(dir + "/box.obj", objBox(1000, 1000, 1000, 1001, 1001, 1001));
    const H7Result result = importInto(dir, "box.obj");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("the model lies far from the origin for its size"), std::string::npos) << result.err;
    const Spot spot = renderedSpot(dir, "data/box.h7w");
    // Checked by hand rather than with expectFramedInTheMiddle, whose 2000 pixels are too many to
    // ask of a camera that has to keep its distance.
    EXPECT_GT(spot.pixels, 500);
    EXPECT_NEAR(spot.x, 320, 32);
    EXPECT_NEAR(spot.y, 240, 32);
}

TEST(H7WorldImportView, CameraAndLightAreLeftOutOnRequest) {
    const std::string dir = makeDataDirectory("unframed");
    writeText(dir + "/box.mtl", "newmtl red\nKd 0.9 0.1 0.1\n");
    writeText(dir + "/box.obj", objBox(0, 0, 0, 1, 1, 1));
    const H7Result result = importInto(dir, "box.obj", "--no-camera --no-light");
    ASSERT_EQ(result.status, 0) << result.err;
    // Both messages checked in the first test begin with this word, so one search covers camera
    // and light.
    EXPECT_EQ(result.out.find("added"), std::string::npos) << result.out;
    World world;
    ASSERT_EQ(readWorldFile(world, dir + "/data/box.h7w"), "");
    EXPECT_EQ(world.cameraCount, 0);
    EXPECT_EQ(world.lightCount, 0);
}

// --- 3DS and ASE: a 2-unit box around (5, 5, 1) seen by a camera at
// (5, -5, 6), in those formats' z-up space; (5, 6, 5) with y up.

void put16(std::string& out, unsigned v) { out += char(v & 0xFF), out += char(v >> 8 & 0xFF); }
// The low half goes first and put16 writes its low byte first, so the result is little-endian
// whatever the host: 0x12345678 becomes 78 56 34 12.
void put32(std::string& out, uint32_t v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }
// The bits are copied with memcpy because reading a float through an integer pointer is undefined.
// 1.0f has the bits 0x3F800000 and is written 00 00 80 3F.
void putFloats(std::string& out, std::initializer_list<float> values) {
    for (float f : values) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        put32(out, bits);
    }
}

// A chunk is a 16-bit id, a 32-bit length and the payload. The length counts its own 6-byte
// header, and a payload may itself be a row of chunks, so a file is built from the inside out.
std::string chunk3ds(unsigned id, const std::string& payload) {
    std::string out;
    put16(out, id);
    put32(out, uint32_t(6 + payload.size()));
    return out + payload;
}

const float boxLow[3] = {4, 4, 0}, boxHigh[3] = {6, 6, 2};
// Corners are numbered from 0 as boxCorner counts them, two triangles to a side, wound
// counterclockwise seen from outside.
const int boxTriangles[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                 {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
// The shift binds before the mask, so bit `axis` of i picks high or low: corner 5 is (6, 4, 2).
float boxCorner(int i, int axis) { return i >> axis & 1 ? boxHigh[axis] : boxLow[axis]; }

// With `keyed`, a keyframer section places the camera too, as 3ds Max writes it.
std::string threeDsWithCamera(bool keyed) {
    std::string vertices, faces;
    // Vertex and face lists start with a 16-bit count, which has to match the number of entries
    // written after it.
    put16(vertices, 8);
    for (int i = 0; i < 8; ++i) putFloats(vertices, {boxCorner(i, 0), boxCorner(i, 1), boxCorner(i, 2)});
    put16(faces, 12);
    // A face takes four 16-bit values, three corners and a word of flags, left at 0.
    for (const auto& t : boxTriangles) put16(faces, t[0]), put16(faces, t[1]), put16(faces, t[2]), put16(faces, 0);
    const std::string triangles = chunk3ds(0x4100, chunk3ds(0x4110, vertices) + chunk3ds(0x4120, faces));
    // The explicit length keeps the terminating zero that ends a name in the file: 3 letters and
    // the zero make 4, and 9 for Camera01 below.
    const std::string mesh = chunk3ds(0x4000, std::string("box", 4) + triangles);
    std::string camera;
    putFloats(camera, {5, -5, 6, 5, 5, 1, 0, 45});  // eye, target, roll, lens
    const std::string cameraObject = chunk3ds(0x4000, std::string("Camera01", 9) + chunk3ds(0x4700, camera));
    std::string keyframer;
    if (keyed) {
        // One keyframer node: its header with the name, then a position track with a single key.
        const auto node = [](const std::string& name, float x, float y, float z) {
            std::string header = name + '\0', track;
            put16(header, 0), put16(header, 0), put16(header, 0xFFFF);
            for (int i = 0; i < 5; ++i) put16(track, 0);
            put32(track, 1), put32(track, 0), put16(track, 0);  // one key at frame 0
            putFloats(track, {x, y, z});
            return chunk3ds(0xB010, header) + chunk3ds(0xB020, track);
        };
        // The camera has two nodes of the same name, told apart by their chunk ids: one carries
        // the eye, the other the target. Both repeat the values of the camera chunk, so the keyed
        // file must give the same view as the plain one.
        keyframer = chunk3ds(0xB000, chunk3ds(0xB002, node("box", 0, 0, 0)) +
                                         chunk3ds(0xB003, node("Camera01", 5, -5, 6)) +
                                         chunk3ds(0xB004, node("Camera01", 5, 5, 1)));
    }
    // Without keys the keyframer is an empty string and adds nothing to the file.
    return chunk3ds(0x4D4D, chunk3ds(0x3D3D, mesh + cameraObject) + keyframer);
}

// `rows` holds the three axis rows, with their line ends; the position is written twice, as the
// matrix's last row and as TM_POS, and the two must agree.
std::string aseTransform(const std::string& name, const std::string& rows, float x, float y, float z) {
    const std::string position = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
    return " *NODE_TM {\n  *NODE_NAME \"" + name + "\"\n" + rows + "  *TM_ROW3 " + position +
           "\n  *TM_POS " + position + "\n }\n";
}

// A target camera names its target in a second transform; a free camera
// looks down its own -z axis, here turned to the box.
std::string aseWithCamera(bool target) {
    std::string text =
        "*3DSMAX_ASCIIEXPORT 200\n*SCENE {\n *SCENE_FRAMESPEED 30\n *SCENE_TICKSPERFRAME 160\n}\n"
        "*MATERIAL_LIST {\n *MATERIAL_COUNT 1\n *MATERIAL 0 {\n  *MATERIAL_NAME \"red\"\n"
        "  *MATERIAL_DIFFUSE 0.9 0.1 0.1\n }\n}\n";
    const std::string identity = "  *TM_ROW0 1 0 0\n  *TM_ROW1 0 1 0\n  *TM_ROW2 0 0 1\n";
    text += "*GEOMOBJECT {\n *NODE_NAME \"box\"\n" + aseTransform("box", identity, 0, 0, 0) +
            " *MESH {\n  *MESH_NUMVERTEX 8\n  *MESH_NUMFACES 12\n  *MESH_VERTEX_LIST {\n";
    for (int i = 0; i < 8; ++i)
        text += "   *MESH_VERTEX " + std::to_string(i) + " " + std::to_string(boxCorner(i, 0)) + " " +
                std::to_string(boxCorner(i, 1)) + " " + std::to_string(boxCorner(i, 2)) + "\n";
    text += "  }\n  *MESH_FACE_LIST {\n";
    // The same corner numbers as in the 3DS file, so both formats describe one box.
    for (int i = 0; i < 12; ++i)
        text += "   *MESH_FACE " + std::to_string(i) + ": A: " + std::to_string(boxTriangles[i][0]) +
                " B: " + std::to_string(boxTriangles[i][1]) + " C: " + std::to_string(boxTriangles[i][2]) +
                " AB: 1 BC: 1 CA: 1 *MESH_SMOOTHING 1 *MESH_MTLID 0\n";
    text += "  }\n }\n *MATERIAL_REF 0\n}\n";
    // Rows are the camera's x, y (up) and z axes: it looks along +y, tilted
    // down towards the box (direction (0, 2, -1) normalised).
    const float a = 2.0f / std::sqrt(5.0f), b = 1.0f / std::sqrt(5.0f);
    // The camera looks down its -z axis, so ROW2 is the reverse of the view direction: (0, -a, b)
    // with a = 0.894 and b = 0.447. From the eye (5, -5, 6) to the box's middle (5, 5, 1) is (0,
    // 10, -5), the same direction. ROW1 is at right angles to it, and x cross y gives z, so the
    // matrix only turns.
    const std::string turned = "  *TM_ROW0 1 0 0\n  *TM_ROW1 0 " + std::to_string(b) + " " + std::to_string(a) +
                               "\n  *TM_ROW2 0 " + std::to_string(-a) + " " + std::to_string(b) + "\n";
    // The target camera keeps the identity, under which it would look straight down: it only sees
    // the box if the import uses the target.
    text += "*CAMERAOBJECT {\n *NODE_NAME \"Camera01\"\n *CAMERA_TYPE " + std::string(target ? "Target" : "Free") +
            "\n" + aseTransform("Camera01", target ? identity : turned, 5, -5, 6);
    if (target) text += aseTransform("Camera01.Target", identity, 5, 5, 1);
    return text + " *CAMERA_SETTINGS {\n  *CAMERA_NEAR 0\n  *CAMERA_FAR 1000\n  *CAMERA_FOV 0.7854\n }\n}\n";
}

struct CameraCase {
    // Also the model's file name; its extension tells the importer's formats apart.
    const char* name;
    std::string model;
};

TEST(H7WorldImportView, CamerasOf3dsAndAseModelsLookAtTheirModel) {
    const std::vector<CameraCase> cases = {
        {"plain.3ds", threeDsWithCamera(false)},
        {"keyed.3ds", threeDsWithCamera(true)},
        {"target.ase", aseWithCamera(true)},
        {"free.ase", aseWithCamera(false)},
    };
    for (const CameraCase& c : cases) {
        // A directory per case keeps the world and the frames of one format from standing in for
        // those of another.
        const std::string dir = makeDataDirectory(std::string("camera-") + c.name);
        writeText(dir + "/" + c.name, c.model);
        const H7Result result = importInto(dir, c.name);
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
        // Only the camera is asked about: these files have no light, so a key light may well be
        // added.
        EXPECT_EQ(result.out.find("added a camera"), std::string::npos) << c.name;

        World world;
        ASSERT_EQ(readWorldFile(world, dir + "/" + worldOf(c.name)), "");
        ASSERT_EQ(world.cameraCount, 1) << c.name;
        // Going from z up to y up turns (x, y, z) into (x, z, -y), so the eye (5, -5, 6) becomes
        // (5, 6, 5).
        const Vec3 eye = world.cameras[0].eye.transform.position;
        EXPECT_NEAR(eye.x, 5, 1e-4) << c.name;
        EXPECT_NEAR(eye.y, 6, 1e-4) << c.name;
        EXPECT_NEAR(eye.z, 5, 1e-4) << c.name;
        // The eye's position says nothing about where the camera looks; the box in the middle of
        // the drawn frame does.
        expectFramedInTheMiddle(renderedSpot(dir, worldOf(c.name)), c.name);
    }
}

// The player draws every camera with its own lens: one that differs by a
// degree or more is named with both angles.
TEST(H7WorldImportView, ACameraWithAnotherLensIsNamedInAWarning) {
    struct Case {
        const char* yfov;  // radians; the import library takes yfov x aspect as the angle across
        // Null where no warning is expected.
        const char* warning;
    };
    // 0.9 x 1.3333 is 1.2 radians or 68.8 degrees, and 0.2 gives 15.3. 0.6 gives 45.8, within a
    // degree of the player's 45.6, so it stays silent.
    const Case cases[] = {
        {"0.9", "camera 'cam' has a lens of 68.8 degrees across; the player draws every camera with its own 35 "
                "degrees high (45.6 across at 4:3), so the view is narrower than the model's"},
        {"0.2", "camera 'cam' has a lens of 15.3 degrees across; the player draws every camera with its own 35 "
                "degrees high (45.6 across at 4:3), so the view is wider than the model's"},
        {"0.6", nullptr},
    };
    const std::string dir = makeDataDirectory("lens");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yfov);
        writeText(dir + "/lens.gltf",
                  std::string(R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
          "nodes": [{"name": "cam", "camera": 0, "translation": [0, 1, 5]}],
          "cameras": [{"type": "perspective", "perspective": {"aspectRatio": 1.3333, "znear": 0.1, "yfov": )") +
                      c.yfov + "}}]}");
        const H7Result result = importInto(dir, "lens.gltf");
        ASSERT_EQ(result.status, 0) << result.err;
        if (c.warning) {
            EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
        } else {
            // The word is also in the model's file name, so this case demands that no message on
            // the error output names the file either.
            EXPECT_EQ(result.err.find("lens"), std::string::npos) << result.err;
        }
    }
}

// glTF 1.0 gives a material whose colour is its diffuse map a black colour:
// the body must be drawn in its map's colours, lit, not as a black shape.
TEST(H7WorldImportView, AGltf1MaterialWithADiffuseMapIsDrawnInItsMapsColours) {
    const std::string dir = makeDataDirectory("gltf1-leaf");
    std::filesystem::copy_file(writeJpeg("gltf1-leaf.jpg", 8, 8, [](int, int) { return Rgb{20, 210, 40}; }),
                               dir + "/leaf.jpg");
    std::string buffer;
    // Four corners of a square as x, y, z, then their four u, v pairs: 12 floats or 48 bytes, then
    // 8 floats or 32 bytes. The accessors' offsets 0 and 48 and the view's length of 80 rest on
    // this order.
    for (float f : {-1.f, -1.f, 0.f, 1.f, -1.f, 0.f, -1.f, 1.f, 0.f, 1.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f,
                    1.f, 1.f})
        buffer.append(reinterpret_cast<const char*>(&f), sizeof f);
    // The length is given because the text is full of zero bytes, at the first of which it would
    // otherwise end. Triangles 0 1 2 and 1 3 2 bring the buffer to 92 bytes.
    buffer.append("\0\0\1\0\2\0\1\0\3\0\2\0", 12);  // two triangles, 16-bit indices
    writeText(dir + "/leaf.bin", buffer);
    writeText(dir + "/leaf.gltf", R"({"asset": {"version": "1.0"}, "scene": "s", "scenes": {"s": {"nodes": ["n"]}},
  "nodes": {"n": {"meshes": ["m"]}},
  "meshes": {"m": {"primitives": [{"attributes": {"POSITION": "p", "TEXCOORD_0": "t"}, "indices": "i",
                                   "material": "leaf", "mode": 4}]}},
  "materials": {"leaf": {"technique": "tech", "values": {"diffuse": "tex"}}},
  "techniques": {"tech": {"parameters": {"diffuse": {"type": 35678}}, "attributes": {}, "program": "prog",
                          "uniforms": {}}},
  "textures": {"tex": {"source": "img", "sampler": "smp"}}, "samplers": {"smp": {}},
  "images": {"img": {"uri": "leaf.jpg"}},
  "buffers": {"b": {"byteLength": 92, "uri": "leaf.bin"}},
  "bufferViews": {"v": {"buffer": "b", "byteOffset": 0, "byteLength": 80, "target": 34962},
                  "iv": {"buffer": "b", "byteOffset": 80, "byteLength": 12, "target": 34963}},
  "accessors": {"p": {"bufferView": "v", "byteOffset": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                      "min": [-1, -1, 0], "max": [1, 1, 0]},
                "t": {"bufferView": "v", "byteOffset": 48, "componentType": 5126, "count": 4, "type": "VEC2"},
                "i": {"bufferView": "iv", "byteOffset": 0, "componentType": 5123, "count": 6, "type": "SCALAR"}}})");
    const H7Result result = importInto(dir, "leaf.gltf");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("glTF 1.0 is read only in part by the import library"), std::string::npos)
        << result.err;
    const Spot spot = renderedSpot(dir, worldOf("leaf.gltf"));
    expectFramedInTheMiddle(spot, "the leaf");
    std::string error;
    // Reads again the frame renderedSpot has just captured, this time for its colour.
    const RgbPicture frame = readPpm(dir + "/frames/0000500.ppm", error);
    ASSERT_EQ(frame.width, 640) << error;
    // The centroid lies inside the body because the square is drawn whole and convex.
    const unsigned char* middle = frame.rgb.data() + size_t(int(spot.y) * 640 + int(spot.x)) * 3;
    // The map is (20, 210, 40). A black body fails the first check; a white or grey one passes it
    // but fails the two margins. 80 leaves room for the shading.
    EXPECT_GT(middle[1], 80) << "green, as the map";
    EXPECT_GT(middle[1], middle[0] + 40);
    EXPECT_GT(middle[1], middle[2] + 40);
}

TEST(H7WorldImportView, AFileOfOnlyACameraOrOnlyALightImports) {
    // Left open after the comma; each model below adds its own nodes and closes the object.
    const std::string scene = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], )";
    const std::string cameraOnly =
        scene + R"("nodes": [{"name": "cam", "camera": 0, "translation": [0, 1, 5]}],
          "cameras": [{"type": "perspective", "perspective": {"yfov": 0.6, "znear": 0.1}}]})";
    const std::string lightOnly =
        scene + R"("nodes": [{"name": "lamp", "translation": [1, 2, 3],
                     "extensions": {"KHR_lights_punctual": {"light": 0}}}],
          "extensionsUsed": ["KHR_lights_punctual"],
          "extensions": {"KHR_lights_punctual": {"lights": [{"type": "point", "color": [1, 1, 1]}]}}})";
    const std::string dir = makeDataDirectory("view-only");
    writeText(dir + "/camera.gltf", cameraOnly);
    writeText(dir + "/light.gltf", lightOnly);
    for (const char* name : {"camera", "light"}) {
        const H7Result result = importInto(dir, std::string(name) + ".gltf");
        ASSERT_EQ(result.status, 0) << name << ": " << result.err;
        // A camera alone gets no key light, and a light alone no camera: both are made for a body,
        // and there is none.
        EXPECT_EQ(result.out.find("added"), std::string::npos) << "nothing to frame or light";
        World world;
        ASSERT_EQ(readWorldFile(world, dir + "/" + worldOf(std::string(name) + ".gltf")), "");
        EXPECT_EQ(world.bodyCount, 0);
        // strcmp compares the letters; == would compare the addresses of two literals.
        EXPECT_EQ(world.cameraCount, std::strcmp(name, "camera") == 0 ? 1 : 0) << name;
        EXPECT_EQ(world.lightCount, std::strcmp(name, "light") == 0 ? 1 : 0) << name;
    }
}

}  // namespace
