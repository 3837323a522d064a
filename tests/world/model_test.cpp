/*
 * Checks the world's data structures in memory, without loading a file: the values a fresh object
 * starts with, and what the allocate and set calls leave in the arrays and their counts.
 */
#include "world/world.h"
#include "support/world_files.h"

#include <gtest/gtest.h>

TEST(WorldModel, NewWorldHasOnlyItsDefaults) {
    World world;
    expectConstructionDefaults(world);
}

TEST(WorldModel, NewElementsStartAtTheirDefaults) {
    Material material;
    EXPECT_EQ(material.opacity, 0.0f);
    EXPECT_FALSE(material.diffuseMap);
    TextureMap map;
    EXPECT_EQ(map.uScale, 1.0f);
    EXPECT_EQ(map.vScale, 1.0f);
    EXPECT_EQ(map.uOffset, 0.0f);
    EXPECT_EQ(map.vOffset, 0.0f);
    EXPECT_EQ(map.texture, 0);
    Node node;
    EXPECT_TRUE(node.restartPending);
    EXPECT_FALSE(node.finished);
    EXPECT_EQ(node.currentPositionKey, 0);
    Light light;
    EXPECT_FALSE(light.enabled);
    EXPECT_EQ(light.glLight, 0);
}

TEST(WorldModel, AllocatingAnArrayReplacesTheEarlierOne) {
    World world;
    world.allocateBodies(3);
    world.bodies[1].allocateVertices(2);
    // Body 1 of the first array had two vertices. Finding none in body 1 now shows that the call
    // builds new bodies instead of keeping the first two.
    world.allocateBodies(2);
    EXPECT_EQ(world.bodyCount, 2);
    EXPECT_EQ(world.bodies[1].vertexCount, 0);

    world.allocateLights(0);
    EXPECT_EQ(world.lightCount, 0);
    EXPECT_EQ(world.lights, nullptr);
}

TEST(WorldModel, BodyOperationsFillTheirArrays) {
    Body body;
    body.allocateVertices(2);
    body.setVertex(1, 1.0f, 2.0f, 3.0f);
    body.allocateFaces(1);
    body.setFaceVertices(0, 1, 0, 1);
    // The texture indices are set before any texture vertex is allocated, so the setter must not
    // depend on that array.
    body.setFaceTextureVertices(0, 2, 1, 0);
    body.allocateTextureVertices(3);
    EXPECT_EQ(body.vertices[1].position.z, 3.0f);
    EXPECT_EQ(body.vertices[1].normal.x, 0.0f);
    EXPECT_EQ(body.faces[0].vertexIndices[2], 1);
    EXPECT_EQ(body.faces[0].textureVertexIndices[0], 2);
    EXPECT_EQ(body.textureVertexCount, 3);
    EXPECT_EQ(body.textureVertices[2].u, 0.0f);
}
