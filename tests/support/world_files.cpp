/*
 * Takes worlds from the writer to the loader, through a file or straight from memory, and checks
 * that a world is as new. Both reading functions return the loader's detail text, so a test can
 * compare one string whichever way the bytes came.
 */
#include "support/world_files.h"

#include "support/temp_dir.h"
#include "world/loader.h"

#include <gtest/gtest.h>

#include "platform/gl.h"

#include <fstream>
#include <iterator>
#include <vector>

std::string saveWorld(const WorldWriter& writer, const std::string& name) {
    std::string path = testDirectory() + name;
    // A failed save fails the test, but the path is returned all the same.
    EXPECT_TRUE(writer.save(path)) << path;
    return path;
}

std::string readWritten(World& world, const WorldWriter& writer) {
    const std::vector<unsigned char>& bytes = writer.bytes();
    return readWorldBytes(world, bytes.data(), bytes.size(), "test.wld").detail;
}

std::string readWorldFile(World& world, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that did not open leaves the stream failed but not at its end. An empty file opens
    // well and goes to the loader with 0 bytes.
    if (!in && !in.eof()) return "cannot read " + path;
    return readWorldBytes(world, bytes.data(), bytes.size(), path.c_str()).detail;
}

void expectConstructionDefaults(const World& world) {
    EXPECT_EQ(world.bodyCount, 0);
    EXPECT_EQ(world.cameraCount, 0);
    EXPECT_EQ(world.shapeCount, 0);
    EXPECT_EQ(world.materialCount, 0);
    EXPECT_EQ(world.lightCount, 0);
    EXPECT_EQ(world.bodies, nullptr);
    EXPECT_EQ(world.cameras, nullptr);
    EXPECT_EQ(world.shapes, nullptr);
    EXPECT_EQ(world.materials, nullptr);
    // A new world has its light slots although lightCount is 0. Asserted, since the loop below
    // reads through the pointer.
    ASSERT_NE(world.lights, nullptr);
    for (int i = 0; i < defaultLightCount; ++i) {
        EXPECT_FALSE(world.lights[i].enabled);
        EXPECT_EQ(world.lights[i].eye.transform.position.x, 0.0f);
    }
    EXPECT_EQ(world.visibleShapeCount, 1);
    EXPECT_EQ(world.tagStepMs, 6);
    EXPECT_EQ(world.tagColor.x, 1.0f);
    EXPECT_EQ(world.numOfFrames, 0);
    EXPECT_EQ(world.startFrame, 0);
    EXPECT_EQ(world.framesPerSecond, 0);
    EXPECT_EQ(world.extent, 0.0f);
    EXPECT_EQ(world.activeCamera, 0);
}
