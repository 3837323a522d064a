// h7 world dump: the world as the player prepares it, as JSON.
#include "support/temp_dir.h"
#include "support/world_files.h"
#include "tools/h7_run.h"
#include "world/world_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Has to give the tool's own spelling, as the tests compare text. Nine significant digits tell any
// two float32 values apart, and three numbers of at most 15 characters fit the buffer.
std::string vec3Text(float x, float y, float z) {
    char text[100];
    std::snprintf(text, sizeof text, "[%.9g, %.9g, %.9g]", double(x), double(y), double(z));
    return text;
}

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A world with one of everything; its extent is 7 (the vertex at x = 7).
WorldWriter everythingWorld() {
    WorldWriter w;
    w.objectCount(1).cameraCount(1).materialCount(1).shapeCount(1).animationInfo(2, 90, 30).lightCount(1);
    // Transparency 0.25 is expected in the dump as opacity 0.75.
    w.newMaterial().materialName("glass").diffuse({0.25f, 0.5f, 1.0f}).transparency(0.25f).twoSided().faceted();
    w.diffuseMap().mapName("tiles").mapFileName("missing-tiles.jpg").mapScale(2.0f, 3.0f).mapOffset(0.5f, 0.0f);
    // x = 7 sets the extent; the line point at x = 14 further down does not count towards it and
    // ends up at 2.
    w.newBody().vertices({{1, 2, 3}, {7, 0, 0}, {0, 1, 0}}).faces({{0, 0, 1, 2}});
    w.textureVertices({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.1f}}).textureFaces({{0, 1, 2}}).bodyMaterial(0);
    w.positionSamples({{60, {2, 0, 0}}, {30, {1, 0, 0}}, {0, {0, 0, 0}}});
    w.newCamera().cameraEye(Transform{{}, 0.0f, {0, 0, 5}, {}}).cameraCenter(Transform{}).cameraFov(45.0f);
    w.newLight().lightType(2).lightEye(Transform{{}, 0.0f, {1, 1, 1}, {}});
    w.lightColor({1, 0.5f, 0}).lightIntensity(0.8f);
    w.newShape().lineCount(1).newLine().lineFlag().pointCount(2).points({{0, 0, 0}, {14, 0, 0}});
    return w;
}

TEST(H7WorldDump, PrintsThePreparedWorldWithTheModelsNames) {
    const std::string path = saveWorld(everythingWorld(), "everything.wld");
    // Reading a world needs no display and no OpenGL: a video driver that
    // does not exist must not matter.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied, because the setenv below may overwrite the storage getenv points to.
    const std::string savedDriver = driver ? driver : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    const H7Result result = runH7("world dump '" + path + "'");
    // The child takes its environment from this process, hence the change here. It is put back
    // before the first ASSERT, which on failure would leave the test and keep the bad driver for
    // later ones.
    setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string& json = result.out;
    for (const char* line : {"\"bodyCount\": 1", "\"cameraCount\": 1", "\"lightCount\": 1", "\"materialCount\": 1",
                             "\"shapeCount\": 1", "\"extent\": 7", "\"startFrame\": 2", "\"numOfFrames\": 90",
                             "\"framesPerSecond\": 30", "\"material\": 0", "\"hasTextureVertices\": true",
                             "\"vertexIndices\": [0, 1, 2]", "\"glLight\": 1", "\"type\": 2", "\"enabled\": true",
                             "\"fov\": 45", "\"opacity\": 0.75", "\"twoSided\": true", "\"faceted\": true",
                             "\"name\": \"glass\"", "\"fileName\": \"missing-tiles.jpg\"", "\"uScale\": 2",
                             "\"reflectionMap\": null", "\"flag\": true", "\"angle\": 0", "\"reserved\": [0, 0, 0]"})
        EXPECT_TRUE(contains(json, line)) << line;
    // Positions come rescaled by the extent, with digits enough for float32.
    const float third = 1.0f / 7.0f;
    // third is one seventh: the first vertex (1, 2, 3) is divided by the extent 7. The digits are
    // compared as text, so the loader's floats must print exactly like these quotients.
    EXPECT_TRUE(contains(json, vec3Text(third, 2.0f / 7.0f, 3.0f / 7.0f))) << json;
    // The position sample of frame 30, x = 1, is divided by the extent as well.
    EXPECT_TRUE(contains(json, vec3Text(1.0f / 7.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(contains(json, vec3Text(2.0f, 0.0f, 0.0f))) << "line points are divided too";
    // 0.1 has no exact float32, and nine digits show it as 0.100000001; divided by 7 it would be
    // about 0.0143.
    EXPECT_TRUE(contains(json, "[0, 0.100000001]")) << "texture vertices keep their values";
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.9g", double(third));
    // Reading the nine digits back must give the same float again, so the text loses nothing.
    EXPECT_EQ(std::strtof(digits, nullptr), third);
    // Samples ascend in memory, though the file gives them last frame first.
    const size_t frame0 = json.find("\"frame\": 0"), frame30 = json.find("\"frame\": 30"),
                 frame60 = json.find("\"frame\": 60");
    // One check covers all three: npos is the largest size_t, so a missing frame 0 or frame 30
    // fails its comparison below.
    ASSERT_NE(frame60, std::string::npos);
    EXPECT_LT(frame0, frame30);
    EXPECT_LT(frame30, frame60);
}

TEST(H7WorldDump, AWorldWithoutMaterialsShowsNull) {
    WorldWriter w;
    // No material is declared or given to the body, and there are no lights: the JSON has to say
    // null and an empty list, not leave the keys out.
    w.objectCount(1).newBody().vertices({{1, 0, 0}});
    const H7Result result = runH7("world dump '" + saveWorld(w, "bare.wld") + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "\"material\": null"));
    EXPECT_TRUE(contains(result.out, "\"lights\": []"));
}

TEST(H7WorldDump, AMissingOrDamagedFileFailsWithItsMessage) {
    // A vertex chunk that announces more records than the file holds.
    WorldWriter damaged;
    // The count is written by hand: 1000 vertices are announced and one follows.
    damaged.objectCount(1).newBody().id(worldformat::bodyVertices).int32(1000).vec3({1, 2, 3});
    const std::string cut = saveWorld(damaged, "cut.wld");
    const std::string missing = testDirectory() + "missing.wld";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {missing, "file not found: " + missing},
        {cut, "world file damaged: " + cut + ":"},
    };
    for (const auto& c : cases) {
        const H7Result result = runH7("world dump '" + c.path + "'");
        EXPECT_EQ(result.status, 1) << c.path;
        EXPECT_TRUE(contains(result.err, c.message)) << result.err;
        // Nothing may reach standard output before the failure, or a reader would get half a JSON
        // text.
        EXPECT_EQ(result.out, "");
    }
}

TEST(H7Arguments, BadArgumentsExitWithTwoAndHelpWithZero) {
    // The empty string runs h7 without arguments. m.obj is not created here: status 2 instead of 1
    // shows that the arguments are judged before the model is opened.
    for (const char* arguments : {"", "nonsense", "world", "world dump", "world dump a b", "world import m.obj",
                                  "world import m.obj -o w --memory-limit 0", "world import m.obj -o w --time-limit x",
                                  "check a b", "capture --fps 0", "capture --fps 1001", "capture --at 5,x",
                                  "capture --from 10 --to 5", "capture --bogus 1", "preview --fps 1e300",
                                  "preview --fps 60.5", "preview --from nan", "preview --tempo 0", "preview a b"})
        EXPECT_EQ(runH7(arguments).status, 2) << arguments;
    for (const char* arguments : {"--help", "world --help", "world dump --help", "world import --help",
                                  "check --help", "capture --help", "preview --help", "timeline --help"}) {
        const H7Result result = runH7(arguments);
        EXPECT_EQ(result.status, 0) << arguments;
        // Help that was asked for goes to standard output, not to standard error.
        EXPECT_TRUE(contains(result.out, "usage: h7")) << arguments;
    }
}

}  // namespace
