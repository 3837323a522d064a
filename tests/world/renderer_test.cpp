// World::render as a whole: the animation loop, the view through the
// cameras, the pose of bodies, the worlds it must survive and the OpenGL
// state it leaves for the effects drawn after it.
#include "text/console.h"
#include "world/render_scene.h"

#include <gtest/gtest.h>

#include "platform/gl.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using RendererTest = RenderTest;

// The console lines caught since the last recordConsole call. The listener captures nothing, so
// they have to be kept at namespace scope.
std::vector<std::string> printed;

// Drops the lines of earlier tests before it starts to listen. The console outlives the test, so
// the caller sets printListener back to null when it has its lines; otherwise the output of later
// tests would be collected too.
void recordConsole() {
    printed.clear();
    console.printListener = [](const char* text) { printed.push_back(text); };
}

constexpr Rgb red{255, 0, 0}, green{0, 255, 0};

TEST_F(RendererTest, AnimationLoopsAfterItsLengthAndSaysSo) {
    WorldWriter w;
    w.animationInfo(0, 99, 25);  // 100 frames at 25 per second: 4 s
    w.materialCount(1);
    opaqueMaterial(w, {1, 0, 0});
    w.objectCount(1);
    squareBody(w, {0, 0, 0}, 0.2f, 0).positionSamples({{30, {1, 0, 0}}, {0, {0, 0, 0}}});
    frontCamera(w);
    World world;
    read(world, w);
    recordConsole();
    std::vector<int32_t> loopedAt;
    // The times lie around both ends of the loop. 3999 is still in the first run; 4000 ends it and
    // becomes the new start, so the next end is 4000 + 4000 = 8000 and nothing is printed in
    // between. 9000 is only 1000 ms into the third run.
    for (int32_t t : {500, 3999, 4000, 4001, 7999, 8000, 9000}) {
        size_t before = printed.size();
        renderAt(world, t);
        if (printed.size() > before) loopedAt.push_back(t);
    }
    console.printListener = nullptr;
    EXPECT_EQ(loopedAt, (std::vector<int32_t>{4000, 8000}));
    EXPECT_EQ(printed, (std::vector<std::string>(2, "looping once again....")));
    EXPECT_EQ(world.animationStartMs, 8000);
    EXPECT_EQ(world.bodies[0].node.track.startTimeMs, 8000);  // played again from its first key
}

// With a rate of 0 the length of 100 frames has no value in seconds, so the animation counts as
// endless: even after 1000000 ms nothing is printed and the start stays at 0.
TEST_F(RendererTest, FrameRateZeroNeverLoops) {
    WorldWriter w;
    w.animationInfo(0, 99, 0);
    World world;
    read(world, w);
    recordConsole();
    renderAt(world, 1000000);
    console.printListener = nullptr;
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(world.animationStartMs, 0);
}

TEST_F(RendererTest, ResetAnimationRestartsBodiesCamerasAndLightEyesOnly) {
    WorldWriter w;
    w.objectCount(1).newBody();
    frontCamera(w);
    w.lightCount(1).newLight();
    w.shapeCount(1).newShape();
    World world;
    read(world, w);
    Node* restarted[] = {&world.bodies[0].node, &world.cameras[0].eye, &world.cameras[0].center, &world.lights[0].eye};
    for (Node* node : restarted) *node = {};
    // Puts each node in the state of a track that has run to its end, the opposite of a new node's
    // defaults, so only the reset can bring the flags back.
    for (Node* node : restarted) node->restartPending = false, node->finished = true;
    // The light's target gets the same finished state, but the reset has to pass it over.
    world.lights[0].target.restartPending = false;
    world.lights[0].target.finished = true;
    world.shapes[0].revealed = true;
    world.visibleShapeCount = 1;
    recordConsole();
    world.resetAnimation(12345);
    console.printListener = nullptr;
    EXPECT_EQ(printed, (std::vector<std::string>{"looping once again...."}));
    EXPECT_EQ(world.animationStartMs, 12345);
    for (Node* node : restarted) {
        EXPECT_TRUE(node->restartPending);
        EXPECT_FALSE(node->finished);
    }
    EXPECT_FALSE(world.lights[0].target.restartPending);
    EXPECT_TRUE(world.lights[0].target.finished);
    EXPECT_TRUE(world.shapes[0].revealed);
}

// The looked-at point moves one unit to the right within a second: the body
// at the origin moves from the middle of the picture to its left.
TEST_F(RendererTest, CameraTrackMovesTheView) {
    WorldWriter w;
    // squareScene returns the writer right after the camera's centre, so these samples become the
    // track of the looked-at point, not of the body.
    squareScene(w, {1, 0, 0}, 0.2f).positionSamples({{30, {1, 0, 0}}, {0, {0, 0, 0}}});
    World world;
    read(world, w);
    // The first render starts the track, so 2000 is its time zero and 3000 is one second in, at
    // the key for x = 1. Seen from (0, 0, 3), the body is then as far left of the view's axis as x
    // = -1 was before: column 320 - 254 = 66.
    renderAt(world, 2000);
    EXPECT_TRUE(near(pixel(320, 240), red));
    renderAt(world, 3000);
    EXPECT_TRUE(near(pixel(320, 240), background));
    EXPECT_TRUE(near(pixel(screenX(-1.0f), 240), red));
}

TEST_F(RendererTest, SelectCameraSwitchesTheView) {
    WorldWriter w;
    w.materialCount(2);
    opaqueMaterial(w, {1, 0, 0});
    opaqueMaterial(w, {0, 1, 0});
    w.objectCount(2);
    squareBody(w, {-2, 0, 0}, 0.2f, 0);
    squareBody(w, {2, 0, 0}, 0.2f, 1);
    w.cameraCount(2);
    // At distance 3 the picture reaches 320 / 253.7 = 1.26 units to either side. The bodies are 4
    // units apart, so each camera sees only the one in front of it.
    w.newCamera().cameraEye(at({-2, 0, 3})).cameraCenter(at({-2, 0, 0}));
    w.newCamera().cameraEye(at({2, 0, 3})).cameraCenter(at({2, 0, 0}));
    World world;
    read(world, w);
    renderAt(world, 0);
    EXPECT_TRUE(near(pixel(320, 240), red));
    world.selectCamera(1);
    EXPECT_EQ(world.activeCamera, 1);
    EXPECT_TRUE(near(pixel(320, 240), red)) << "nothing is drawn before the next render";
    renderAt(world, 0);
    EXPECT_TRUE(near(pixel(320, 240), green));
}

// Rotated 90 degrees about z after the translation is applied: the body
// placed right of the origin shows above it.
TEST_F(RendererTest, RotationTurnsTheBodysPositionToo) {
    WorldWriter w;
    w.materialCount(1);
    opaqueMaterial(w, {1, 0, 0});
    w.objectCount(1);
    // Moving first gives (0.6, 0, 0), and the turn then carries that to (0, 0.6, 0), at row 240 +
    // 152 = 392. Turning first would leave the body at x = 0.6, which the second check rules out.
    squareBody(w, {0, 0, 0}, 0.2f, 0).objectTransform({{0, 0, 1}, 90.0f, {0.6f, 0, 0}, {}});
    frontCamera(w);
    World world;
    read(world, w);
    renderAt(world, 0);
    EXPECT_TRUE(near(pixel(320, screenY(0.6f)), red));
    EXPECT_TRUE(near(pixel(screenX(0.6f), 240), background));
}

// Without a usable camera the world is seen from the origin, looking down -z.
struct CameraCase {
    const char* name;
    int32_t cameraCount;
    // Handed to selectCamera as it is, including values outside 0 to cameraCount - 1.
    int32_t activeCamera;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class UnusableCameraTest : public RenderTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(UnusableCameraTest, WorldIsSeenFromTheOrigin) {
    const CameraCase& c = GetParam();
    WorldWriter w;
    w.materialCount(1);
    opaqueMaterial(w, {1, 0, 0});
    w.objectCount(1);
    squareBody(w, {0, 0, -3}, 0.2f, 0);
    w.cameraCount(c.cameraCount);
    // These cameras look along +x from (5, 5, 5), away from the body, so falling back to one of
    // them would leave the middle pixel in the background colour.
    for (int i = 0; i < c.cameraCount; ++i) w.newCamera().cameraEye(at({5, 5, 5})).cameraCenter(at({6, 5, 5}));
    World world;
    read(world, w);
    world.selectCamera(c.activeCamera);
    renderAt(world, 0);
    EXPECT_TRUE(near(pixel(320, 240), red));
}

// The case names become part of the test names, so they must be unique and, as GoogleTest
// requires, free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cameras, UnusableCameraTest,
                         ::testing::Values(CameraCase{"NoCamera", 0, 0}, CameraCase{"IndexPastTheLast", 1, 1},
                                           CameraCase{"NegativeIndex", 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, BodyWithoutMaterialIsSkipped) {
    WorldWriter w;
    w.materialCount(1);
    opaqueMaterial(w, {1, 0, 0});
    w.objectCount(2);
    // The face names material 0, but no material is set for the body itself, and that is what
    // leaves its material pointer null.
    w.newBody().vertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}).faces({{0, 0, 1, 2}});
    squareBody(w, {0.6f, 0, 0}, 0.2f, 0);
    frontCamera(w);
    World world;
    read(world, w);
    ASSERT_EQ(world.bodies[0].material, nullptr);
    renderAt(world, 0);
    // At y = 0 the triangle spans x = -0.5 to 0.5, so it would cover -0.3 if it were drawn. The
    // square after it shows that the remaining bodies are still drawn.
    EXPECT_TRUE(near(pixel(screenX(-0.3f), 240), background));
    EXPECT_TRUE(near(pixel(screenX(0.6f), 240), red));
}

TEST_F(RendererTest, SummaryCountsTheWorldAndAppliesItsLights) {
    WorldWriter w;
    // The summary reports the announced counts: four materials, although none is written here, and
    // no shapes because no shape count is given.
    w.materialCount(4).objectCount(3).newBody().newBody().newBody();
    frontCamera(w);
    w.lightCount(2).newLight().newLight();
    World world;
    read(world, w);
    recordConsole();
    world.printSummary();
    console.printListener = nullptr;
    EXPECT_EQ(printed, (std::vector<std::string>{"3 bodys, 1 cameras, 2 lights, 4 materials, 0 shapes"}));
    // World light i uses GL_LIGHT1 + i, so two lights take numbers 1 and 2. The summary turns them
    // on but leaves lighting as a whole off; the render below has to turn them off again.
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    renderAt(world, 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
}

// Every kind of world leaves the same state for the effects drawn after it.
struct StateCase {
    const char* name;
    // Fills an empty writer with the world of this case; it may leave the writer untouched.
    std::function<void(WorldWriter&)> write;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class StateAfterRenderTest : public RenderTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateAfterRenderTest, IsTheOneTheEffectsRelyOn) {
    WorldWriter w;
    GetParam().write(w);
    World world;
    read(world, w);
    world.tagColor = {0.25f, 0.5f, 0.75f};
    renderAt(world, 5000);

    // Asked before the state queries below, so that an error of theirs cannot be taken for one
    // from the drawing.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (GLenum off : {GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE, GL_COLOR_MATERIAL, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
        EXPECT_FALSE(glIsEnabled(off)) << std::hex << off;
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(glIsEnabled(GLenum(GL_LIGHT0 + i))) << "light " << i;
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    GLfloat lineWidth = 0, colour[4] = {};
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // The width and the alpha of 0.4 are expected even from the new world, which has no line to
    // draw, so render has to set them whether or not there are shapes.
    EXPECT_EQ(lineWidth, 6.0f);
    EXPECT_EQ(std::vector<GLfloat>(colour, colour + 4), (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 0.4f}));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);

    GLfloat view[16], expected[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    // Lets OpenGL work out the expected view on a pushed copy, so the matrix that render left is
    // kept. Without a camera that is the identity. Otherwise the numbers repeat frontCamera, so a
    // case with any other camera would need its own expected view.
    glPushMatrix();
    glLoadIdentity();
    if (world.cameraCount > 0) gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, expected);
    glPopMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(view[i], expected[i], 1e-5) << "element " << i;
}

// Gives each of five different materials a body of its own, so that state switched on for one
// material and not switched off again shows up after the render.
void everyMaterial(WorldWriter& w) {
    w.materialCount(5);
    opaqueMaterial(w, {1, 0, 0}).diffuseMap();
    opaqueMaterial(w, {0, 1, 0}).reflectionMap();  // no diffuse map to bind
    opaqueMaterial(w, {0, 0, 1}).shininess(0.5f).twoSided();
    // Starts from newMaterial because opaqueMaterial would already have written a transparency of
    // 0.
    w.newMaterial().ambient({1, 1, 0}).transparency(0.5f);
    opaqueMaterial(w, {1, 1, 1}).diffuseMap().reflectionMap().faceted();
    w.objectCount(5);
    // The centres run from -0.8 to 0.8 in steps of 0.4 and each square is 0.3 wide, which leaves
    // gaps of 0.1 between them.
    for (int i = 0; i < 5; ++i) squareBody(w, {-0.8f + 0.4f * i, 0, 0}, 0.15f, i);
    frontCamera(w);
    w.lightCount(2).newLight().lightEye(at({0, 0, 1})).lightColor({1, 1, 1}).lightIntensity(1);
    w.newLight().lightEye(at({1, 0, 1})).lightColor({1, 0, 0}).lightIntensity(1);
    w.shapeCount(1).newShape().lineCount(1).newLine().pointCount(2).points({{0, 0, 0}, {1, 1, 0}});
}

// Lights past the seventh have no OpenGL light of their own.
void eightLights(WorldWriter& w) {
    // Counting from GL_LIGHT1, the eighth light would need GL_LIGHT0 + 8, one past the eight
    // lights that OpenGL guarantees. Using it could raise an error, which the test would find with
    // glGetError.
    w.lightCount(8);
    for (int i = 0; i < 8; ++i) w.newLight().lightEye(at({0, 0, 1})).lightColor({1, 1, 1}).lightIntensity(1);
    w.materialCount(1);
    opaqueMaterial(w, {1, 1, 1});
    w.objectCount(1);
    squareBody(w, {0, 0, 0}, 0.5f, 0);
    frontCamera(w);
}

// NewWorld writes nothing at all, which makes it the case without a camera, where the view must be
// the identity.
INSTANTIATE_TEST_SUITE_P(Worlds, StateAfterRenderTest,
                         ::testing::Values(StateCase{"NewWorld", [](WorldWriter&) {}},
                                           StateCase{"EveryMaterial", everyMaterial},
                                           StateCase{"EightLights", eightLights}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
