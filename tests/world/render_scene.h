// Worlds for the renderer tests, seen through a camera at (0, 0, 3) that looks
// at the origin: in the plane z = 0 one unit spans about 254 pixels and the
// origin lies at pixel (320, 240).
#pragma once
#include "support/gl_test.h"
#include "support/world_files.h"

#include <cstdint>

constexpr float pixelsPerUnit = 253.7f;
constexpr Rgb background{26, 51, 77};  // the clear colour of the window

Transform at(Vec3 position);
// The pixel column and row of a point in the plane z = 0.
int screenX(float x);
int screenY(float y);

// One camera at (0, 0, 3) looking at the origin.
WorldWriter& frontCamera(WorldWriter& w);
// A material with this ambient colour and no transparency.
WorldWriter& opaqueMaterial(WorldWriter& w, Vec3 ambient);
// A body: the square of half size `half` about `centre` in a plane of
// constant z, wound to face +z (the camera) or away from it, with texture
// coordinates 0..1 from its lower-left corner.
WorldWriter& squareBody(WorldWriter& w, Vec3 centre, float half, int32_t material, bool facingAway = false);

// One material of this ambient colour on one square body of half size `half`
// at the origin, seen through frontCamera; returns the camera's writer.
WorldWriter& squareScene(WorldWriter& w, Vec3 ambient, float half);

class RenderTest : public GlTest {
protected:
    // Starts from the state the window leaves, whatever an earlier test did.
    void SetUp() override;
    // Reads the writer's world without post-load steps.
    static void read(World& world, const WorldWriter& w);
    // Clears the picture and draws world at time t.
    static void renderAt(World& world, int32_t t);
};
