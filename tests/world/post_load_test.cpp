/*
 * Loads complete worlds through loadWorld and checks what has happened to them beyond plain
 * reading: positions are divided by the world's extent and material images become numbered
 * textures. Each test describes a world with WorldWriter, saves it under its own file name, loads
 * that file and inspects the resulting World.
 */
#include "media/texture.h"
#include "support/gl_test.h"
#include "support/jpeg_fixture.h"
#include "support/world_files.h"
#include "world/loader.h"

#include <gtest/gtest.h>

namespace {

// The angle and the last vector are non-zero on purpose: a rescale that touched more than the
// position would change them.
Transform at(Vec3 position) { return {{0, 1, 0}, 90.0f, position, {5, 5, 5}}; }

void expectVec3(const Vec3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(Rescale, DividesEveryPositionByTheExtent) {
    WorldWriter w;
    // The expected extent is 250, the largest positive vertex coordinate of the body. The -500
    // does not count by its magnitude, nor does the 500 of the line point further down, so these
    // two end up at -500 / 250 = -2 and 500 / 250 = 2.
    w.objectCount(1).newBody().vertices({{-500, 125, 0}, {250, 0, 0}}).objectTransform(at({25, 0, 0}));
    w.positionSamples({{30, {50, 0, 0}}, {0, {0, 0, 0}}});
    w.cameraCount(1).newCamera().cameraEye(at({0, 0, 100})).cameraCenter(at({0, 10, 0}));
    w.positionSamples({{0, {0, 0, 5}}});
    w.lightCount(1).newLight().lightEye(at({0, 200, 0})).lightTarget(at({-250, 0, 0}));
    w.shapeCount(1).newShape().shapeTransform(at({0, 0, 25})).lineCount(1).newLine().pointCount(1);
    w.points({{500, 0, 0}});
    std::string path = saveWorld(w, "rescale.wld");

    World world;
    ASSERT_TRUE(loadWorld(world, path.c_str()).ok());
    EXPECT_EQ(world.extent, 250.0f);
    const Body& body = world.bodies[0];
    expectVec3(body.vertices[0].position, -2.0f, 0.5f, 0.0f);
    expectVec3(body.vertices[1].position, 1.0f, 0.0f, 0.0f);
    expectVec3(body.node.transform.position, 0.1f, 0.0f, 0.0f);
    // The sample written first is found at index 1 after the load: 50 / 250 = 0.2.
    expectVec3(body.node.track.positionSamples[1].position, 0.2f, 0.0f, 0.0f);
    const Camera& camera = world.cameras[0];
    expectVec3(camera.eye.transform.position, 0.0f, 0.0f, 0.4f);
    expectVec3(camera.center.transform.position, 0.0f, 0.04f, 0.0f);
    expectVec3(camera.center.track.positionSamples[0].position, 0.0f, 0.0f, 0.02f);
    const Light& light = world.lights[0];
    expectVec3(light.eye.transform.position, 0.0f, 0.8f, 0.0f);
    expectVec3(light.target.transform.position, -1.0f, 0.0f, 0.0f);
    // Only positions move; a line point may end up beyond 1.
    EXPECT_EQ(light.eye.transform.angle, 90.0f);
    expectVec3(light.eye.transform.reserved, 5.0f, 5.0f, 5.0f);
    expectVec3(world.shapes[0].transform.position, 0.0f, 0.0f, 0.1f);
    expectVec3(world.shapes[0].lines[0].vertices[0].position, 2.0f, 0.0f, 0.0f);
}

TEST(Rescale, WorldWithoutPositiveCoordinatesStaysAsRead) {
    WorldWriter w;
    w.objectCount(1).newBody().vertices({{-4, -2, 0}});
    std::string path = saveWorld(w, "flat.wld");
    World world;
    ASSERT_TRUE(loadWorld(world, path.c_str()).ok());
    // No coordinate is above zero, so the extent stays 0 and the positions must not be divided by
    // it.
    EXPECT_EQ(world.extent, 0.0f);
    expectVec3(world.bodies[0].vertices[0].position, -4.0f, -2.0f, 0.0f);
}

class MaterialTextures : public GlTest {};

// Texture numbers follow the order of the loads: material by material, the
// diffuse map before the reflection map (each successful load advances the
// counter twice).
TEST_F(MaterialTextures, LoadsDiffuseBeforeReflectionMaterialByMaterial) {
    std::string red = writeJpeg("red.jpg", 8, 8, [](int, int) { return Rgb{255, 0, 0}; });
    std::string blue = writeJpeg("blue.jpg", 8, 8, [](int, int) { return Rgb{0, 0, 255}; });
    ASSERT_FALSE(red.empty());
    WorldWriter w;
    w.materialCount(3);
    // The reflection map is written ahead of the diffuse map, so the expected numbers cannot come
    // from the order in the file.
    w.newMaterial().reflectionMap().mapFileName(blue).diffuseMap().mapFileName(red);
    w.newMaterial();
    w.newMaterial().reflectionMap().mapFileName(red);
    std::string path = saveWorld(w, "maps.wld");

    // The counter is shared with the other tests, so the numbers are compared with its value just
    // before the load.
    int32_t before = lastTextureNumber;
    World world;
    ASSERT_TRUE(loadWorld(world, path.c_str()).ok());
    // A texture gets the number after the first of its two steps: 1, 3 and 5 past the start, with
    // the counter ending at 6. The material without maps uses up no number, and the red image,
    // named twice, is loaded twice.
    EXPECT_EQ(world.materials[0].diffuseMap->texture, before + 1);
    EXPECT_EQ(world.materials[0].reflectionMap->texture, before + 3);
    EXPECT_EQ(world.materials[2].reflectionMap->texture, before + 5);
    EXPECT_EQ(lastTextureNumber, before + 6);
}

TEST_F(MaterialTextures, MissingImageLeavesTextureZero) {
    WorldWriter w;
    w.materialCount(1).newMaterial().diffuseMap().mapFileName("no-such-image.jpg");
    std::string path = saveWorld(w, "missing-map.wld");
    World world;
    // An image that cannot be found does not make the load fail; the map just keeps texture 0.
    ASSERT_TRUE(loadWorld(world, path.c_str()).ok());
    EXPECT_EQ(world.materials[0].diffuseMap->texture, 0);
}

}  // namespace
