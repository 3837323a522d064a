// The four worlds of the sample presentation. Each returns the finished bytes' writer.
#pragma once

#include "tools/worldwriter/world_writer.h"

// "HELIX7" in line strokes over a checker floor, pearls circling behind; 16 s loop.
WorldWriter titleWorld();
// Eight pedestals, one for every material kind, under moving lights; 24 s loop.
WorldWriter galleryWorld();
// A flight down a glowing tube past floating gems, a spiral drawn along it; 16 s loop.
WorldWriter tunnelWorld();
// A double helix of pearls and rungs on a mirror-metal plate; 20 s loop.
WorldWriter helixWorld();

// Where the worlds find their textures, relative to the player's working directory.
constexpr const char *checkerMap = "data/textures/checker.jpg";
constexpr const char *marbleMap = "data/textures/marble.jpg";
constexpr const char *metalMap = "data/textures/metal.jpg";
constexpr const char *gridMap = "data/textures/grid.jpg";
constexpr const char *chromeMap = "data/textures/chrome.jpg";
