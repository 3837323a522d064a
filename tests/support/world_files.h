// World files for tests: written with the world writer into the test
// process's directory, and the checks every damaged or missing file shares.
#pragma once
#include "tools/worldwriter/world_writer.h"
#include "world/world.h"

#include <string>

// Saves the writer's bytes as `name` in the test process's directory; returns the path.
std::string saveWorld(const WorldWriter& writer, const std::string& name);

// Reads the writer's bytes as a world file named "test.wld", without post-load
// steps; returns what was damaged, empty for a sound file.
std::string readWritten(World& world, const WorldWriter& writer);

// Reads the world file at `path` as written, without post-load steps; returns
// what was damaged (or that the file cannot be read), empty for a sound file.
std::string readWorldFile(World& world, const std::string& path);

// Asserts that world holds nothing but what a new World holds.
void expectConstructionDefaults(const World& world);
