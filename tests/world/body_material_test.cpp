// How a body looks under its material: colours, light, maps, translucency,
// culling and the extra passes, read back from the picture.
#include "media/texture.h"
#include "text/console.h"
#include "world/render_scene.h"

#include <gtest/gtest.h>

#include "platform/gl.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using BodyMaterialTest = RenderTest;

// A light behind every square facing the camera: it adds no diffuse or
// specular light, so what shows is the world ambient 0.2 of the light model.
WorldWriter& lightBehind(WorldWriter& w) {
    return w.lightCount(1).newLight().lightEye(at({0, -5, 0})).lightColor({1, 1, 1}).lightIntensity(1.0f);
}

// A texture of one colour per texel, rows from the bottom, filed under
// texture number `number`.
void makeTexture(int32_t number, int width, int height, const std::vector<unsigned char>& rgb) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textureNames[number] = name;
}

void makePlainTexture(int32_t number, unsigned char grey) { makeTexture(number, 1, 1, {grey, grey, grey}); }

TEST_F(BodyMaterialTest, UnlitWorldShowsItsBodiesInTheirAmbientColour) {
    WorldWriter w;
    w.materialCount(2);
    opaqueMaterial(w, {1, 0, 0}).diffuse({0, 0, 1});
    opaqueMaterial(w, {0, 0.5f, 0});
    w.objectCount(2);
    squareBody(w, {-0.6f, 0, 0}, 0.3f, 0);
    squareBody(w, {0.6f, 0, 0}, 0.3f, 1);
    frontCamera(w);
    World world;
    read(world, w);
    renderAt(world, 100);
    EXPECT_TRUE(near(pixel(screenX(-0.6f), 240), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(screenX(0.6f), 240), {0, 128, 0}));
    EXPECT_TRUE(near(pixel(320, 240), background));
}

// The world files keep height in their third component: a light written at
// (x, y, z) stands at (x, z, y) for OpenGL.
struct LightCase {
    const char* name;
    Vec3 written;
    int brighterSide;  // -1 left, 1 right, 0 neither: the light grazes the body
};

void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class LitBodyTest : public RenderTest, public ::testing::WithParamInterface<LightCase> {};

// The square is lit at its corners: 0.2 world ambient plus 0.8 times the
// cosine towards the light.
TEST_P(LitBodyTest, IsBrighterOnTheSideFacingItsLight) {
    const LightCase& c = GetParam();
    WorldWriter w;
    squareScene(w, {1, 1, 1}, 0.8f);
    w.lightCount(1).newLight().lightEye(at(c.written)).lightColor({1, 1, 1}).lightIntensity(0.8f);
    World world;
    read(world, w);
    renderAt(world, 0);
    Rgb left = pixel(screenX(-0.6f), 240), right = pixel(screenX(0.6f), 240);
    if (c.brighterSide == 0) {
        EXPECT_TRUE(near(left, {51, 51, 51}));
        EXPECT_TRUE(near(right, {51, 51, 51}));
        return;
    }
    Rgb facing = c.brighterSide > 0 ? right : left, averted = c.brighterSide > 0 ? left : right;
    EXPECT_GT(averted.r, 70);
    EXPECT_GT(facing.r, averted.r + 15);
    EXPECT_EQ(facing.g, facing.r);
}

INSTANTIATE_TEST_SUITE_P(Lights, LitBodyTest,
                         ::testing::Values(LightCase{"InFrontOnTheRight", {0.6f, 0.3f, 0.0f}, 1},
                                           LightCase{"InFrontOnTheLeft", {-0.6f, 0.3f, 0.0f}, -1},
                                           LightCase{"InThePlaneOfTheBody", {0.6f, 0.0f, 0.3f}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyMaterialTest, LightIsHandedToOpenGlWithYAndZSwapped) {
    WorldWriter w;
    w.lightCount(1).newLight().lightEye(at({1, 2, 3})).lightColor({1, 0.5f, 0.25f}).lightIntensity(0.5f);
    World world;
    read(world, w);
    renderAt(world, 0);  // no camera: positions stay as given
    GLfloat position[4], diffuse[4], ambient[4], specular[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glGetLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT1, GL_SPECULAR, specular);
    EXPECT_EQ(std::vector<GLfloat>(position, position + 4), (std::vector<GLfloat>{1, 3, 2, 1}));
    EXPECT_EQ(std::vector<GLfloat>(diffuse, diffuse + 4), (std::vector<GLfloat>{0.5f, 0.25f, 0.125f, 1}));
    EXPECT_EQ(std::vector<GLfloat>(ambient, ambient + 4), (std::vector<GLfloat>{0, 0, 0, 1}));
    EXPECT_EQ(std::vector<GLfloat>(specular, specular + 4), (std::vector<GLfloat>{1, 1, 1, 1}));
}

class FourTexelTest : public RenderTest {
protected:
    // Draws w (material 0 with a diffuse map, bodies in the plane z = 0) with
    // a texture of four texels as that map, unlit by the light behind the
    // bodies. Texels from the bottom row up: red, green / blue, white.
    static void drawWithFourTexels(WorldWriter& w) {
        makeTexture(40, 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
        frontCamera(w);
        lightBehind(w);
        World world;
        read(world, w);
        world.materials[0].diffuseMap->texture = 40;
        renderAt(world, 0);
    }
};

struct MapCase {
    const char* name;
    float uScale, vScale, uOffset, vOffset;
    Rgb lowerLeft, lowerRight, upperLeft, upperRight;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class TexturedBodyTest : public FourTexelTest, public ::testing::WithParamInterface<MapCase> {};

// Unlit by the light behind it: 0.2 of each texel, plus 0.2 grey from the
// highlight pass.
TEST_P(TexturedBodyTest, ShowsItsTextureUprightWithScaleAndOffset) {
    const MapCase& c = GetParam();
    WorldWriter w;
    w.materialCount(1);
    opaqueMaterial(w, {1, 1, 1}).diffuseMap().mapScale(c.uScale, c.vScale).mapOffset(c.uOffset, c.vOffset);
    w.objectCount(1);
    squareBody(w, {0, 0, 0}, 0.8f, 0);
    drawWithFourTexels(w);
    const int low = screenY(-0.4f), high = screenY(0.4f), left = screenX(-0.4f), right = screenX(0.4f);
    EXPECT_TRUE(near(pixel(left, low), c.lowerLeft)) << "lower left";
    EXPECT_TRUE(near(pixel(right, low), c.lowerRight)) << "lower right";
    EXPECT_TRUE(near(pixel(left, high), c.upperLeft)) << "upper left";
    EXPECT_TRUE(near(pixel(right, high), c.upperRight)) << "upper right";
}

constexpr Rgb red{102, 51, 51}, green{51, 102, 51}, blue{51, 51, 102}, white{102, 102, 102};
INSTANTIATE_TEST_SUITE_P(Maps, TexturedBodyTest,
                         ::testing::Values(MapCase{"AsDrawn", 1, 1, 0, 0, red, green, blue, white},
                                           MapCase{"ShiftedHalfAcross", 1, 1, 0.5f, 0, green, red, white, blue},
                                           MapCase{"UpperLeftTexelOnly", 0.5f, 0.5f, 0, 0.5f, blue, blue, blue, blue}),
                         [](const auto& info) { return std::string(info.param.name); });

// A face may name texture vertices its body lacks: such a corner takes the
// texel at (0, 0), the red lower left, and the world still loads.
struct MissingTextureVerticesCase {
    const char* name;
    std::vector<TextureVertex> textureVertices;
    std::vector<TextureFaceRecord> textureFaces;
};

void PrintTo(const MissingTextureVerticesCase& c, std::ostream* os) { *os << c.name; }

class MissingTextureVerticesTest : public FourTexelTest,
                                   public ::testing::WithParamInterface<MissingTextureVerticesCase> {};

TEST_P(MissingTextureVerticesTest, DrawTheTexelAtTheOrigin) {
    const MissingTextureVerticesCase& c = GetParam();
    WorldWriter w;
    w.materialCount(1);
    opaqueMaterial(w, {1, 1, 1}).diffuseMap();
    w.objectCount(1).newBody().vertices({{-0.8f, -0.8f, 0}, {0.8f, -0.8f, 0}, {0.8f, 0.8f, 0}, {-0.8f, 0.8f, 0}});
    w.faces({{0, 0, 1, 2}, {0, 0, 2, 3}});
    if (!c.textureVertices.empty()) w.textureVertices(c.textureVertices);
    if (!c.textureFaces.empty()) w.textureFaces(c.textureFaces);
    w.bodyMaterial(0);
    drawWithFourTexels(w);
    for (float x : {-0.4f, 0.4f})
        for (float y : {-0.4f, 0.4f}) EXPECT_TRUE(near(pixel(screenX(x), screenY(y)), red)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Faces, MissingTextureVerticesTest,
    ::testing::Values(MissingTextureVerticesCase{"WithoutTextureVertices", {}, {}},
                      MissingTextureVerticesCase{"IndicesPastTheEnd", {{0, 0}, {1, 1}}, {{2, 7, -1}, {2, 100, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A red square in front of a green one that is drawn after it.
struct TranslucencyCase {
    const char* name;
    bool writeTransparency;
    float transparency;
    Rgb frontOnly, overlap;
};

void PrintTo(const TranslucencyCase& c, std::ostream* os) { *os << c.name; }

class TranslucentBodyTest : public RenderTest, public ::testing::WithParamInterface<TranslucencyCase> {};

TEST_P(TranslucentBodyTest, BlendsAndDrawsTheBodiesAfterItWithoutDepthTest) {
    const TranslucencyCase& c = GetParam();
    WorldWriter w;
    w.materialCount(2).newMaterial().ambient({1, 0, 0});
    if (c.writeTransparency) w.transparency(c.transparency);
    opaqueMaterial(w, {0, 1, 0});
    w.objectCount(2);
    squareBody(w, {-0.2f, 0, 0}, 0.4f, 0);
    squareBody(w, {0.2f, 0, -0.5f}, 0.4f, 1);
    frontCamera(w);
    World world;
    read(world, w);
    renderAt(world, 0);
    EXPECT_TRUE(near(pixel(screenX(-0.5f), 240), c.frontOnly)) << "front body alone";
    EXPECT_TRUE(near(pixel(320, 240), c.overlap)) << "where the bodies overlap";
}

INSTANTIATE_TEST_SUITE_P(
    Opacity, TranslucentBodyTest,
    ::testing::Values(TranslucencyCase{"Opaque", true, 0.0f, {255, 0, 0}, {255, 0, 0}},
                      TranslucencyCase{"HalfTransparent", true, 0.5f, {140, 26, 38}, {0, 255, 0}},
                      // Without a transparency chunk the opacity stays 0: the body leaves no trace.
                      TranslucencyCase{"OpacityNeverGiven", false, 0.0f, background, {0, 255, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyMaterialTest, TwoSidedShowsFromBehindOneSidedIsCulled) {
    WorldWriter w;
    w.materialCount(2);
    opaqueMaterial(w, {1, 0, 0});
    opaqueMaterial(w, {0, 1, 0}).twoSided();
    w.objectCount(2);
    squareBody(w, {-0.6f, 0, 0}, 0.3f, 0, true);
    squareBody(w, {0.6f, 0, 0}, 0.3f, 1, true);
    frontCamera(w);
    World world;
    read(world, w);
    renderAt(world, 0);
    EXPECT_TRUE(near(pixel(screenX(-0.6f), 240), background)) << "one-sided, seen from behind";
    EXPECT_TRUE(near(pixel(screenX(0.6f), 240), {0, 255, 0})) << "two-sided, seen from behind";
}

// Base pass 0.2 x 0.5 of the grey diffuse map, reflection pass 0.2 of the
// reflection map, highlight pass 0.2: the reflection map's brightness adds on.
TEST_F(BodyMaterialTest, ReflectionPassAddsLight) {
    makePlainTexture(41, 128);
    makePlainTexture(42, 0);
    makePlainTexture(43, 255);
    WorldWriter w;
    w.materialCount(2);
    for (int i = 0; i < 2; ++i) opaqueMaterial(w, {1, 1, 1}).diffuseMap().reflectionMap();
    w.objectCount(2);
    squareBody(w, {-0.6f, 0, 0}, 0.3f, 0);
    squareBody(w, {0.6f, 0, 0}, 0.3f, 1);
    frontCamera(w);
    lightBehind(w);
    World world;
    read(world, w);
    for (int i = 0; i < 2; ++i) world.materials[i].diffuseMap->texture = 41;
    world.materials[0].reflectionMap->texture = 42;
    world.materials[1].reflectionMap->texture = 43;
    renderAt(world, 0);
    EXPECT_TRUE(near(pixel(screenX(-0.6f), 240), {77, 77, 77})) << "black reflection map";
    EXPECT_TRUE(near(pixel(screenX(0.6f), 240), {128, 128, 128})) << "white reflection map";
}

TEST_F(BodyMaterialTest, ShinyMaterialPrintsOncePerBodyAndFrame) {
    static std::vector<std::string> printed;
    printed.clear();
    console.printListener = [](const char* text) { printed.push_back(text); };
    WorldWriter w;
    w.materialCount(2);
    opaqueMaterial(w, {1, 1, 1}).shininess(0.5f);
    opaqueMaterial(w, {1, 1, 1}).shininess(0.5f).diffuseMap();
    w.objectCount(3);
    squareBody(w, {-0.6f, 0, 0}, 0.2f, 0);
    squareBody(w, {0, 0, 0}, 0.2f, 0);
    squareBody(w, {0.6f, 0, 0}, 0.2f, 1);  // a map outranks the shine
    frontCamera(w);
    World world;
    read(world, w);
    renderAt(world, 0);
    renderAt(world, 20);
    console.printListener = nullptr;
    EXPECT_EQ(printed, (std::vector<std::string>(4, "shiny")));
}

}  // namespace
