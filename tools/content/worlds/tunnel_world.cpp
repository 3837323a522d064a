/*
 * Assembles the tunnel world in a single pass: counts and timing, materials, bodies, cameras,
 * lights, shapes, then the end mark. Everything lies along the negative z axis, and flightAt is
 * the shared reference: the first camera rides on it, looks along it, and both lights take their
 * depth from it. Gems move by their own function of time.
 */
#include <cmath>

#include "scene_parts.h"
#include "worlds.h"

namespace {

constexpr double loopSeconds = 16.0;
constexpr float pi = 3.14159265f;
constexpr float tubeRadius = 2.0f;
constexpr int segmentCount = 20;
constexpr float segmentLength = 2.0f;
constexpr int gemCount = 6;

// These values are the material numbers passed to writeBody, so their order must match the
// writeMaterial calls; materialTotal is then the count, 3.
enum Material { wall, gold, gem, materialTotal };

// The flight: down the tube in one loop, weaving a little.
Vec3 flightAt(double t) {
    // Depth falls from 1 to -25 over the loop, 1.625 units a second.
    return {static_cast<float>(0.5 * std::sin(2 * pi * t / 8)), static_cast<float>(0.4 * std::cos(2 * pi * t / 6)),
            static_cast<float>(1.0 - 26.0 * t / loopSeconds)};
}

// Even gems turn one way and odd ones the other, one full turn per loop, so each ends where it
// began. Gem 3 stays at z = -21.
Vec3 gemAt(int k, double t) {
    float a = k * 2.1f + static_cast<float>(2 * pi * t / loopSeconds * (k % 2 ? 1 : -1));
    return {1.1f * std::cos(a), 1.1f * std::sin(a), -6.0f - k * 5.0f};
}

}  // namespace

WorldWriter tunnelWorld() {
    WorldWriter w;
    // These counts have to agree with the write calls below: tube, rings and six gems make 8
    // bodies.
    w.objectCount(2 + gemCount).cameraCount(2).materialCount(materialTotal).shapeCount(2).lightCount(2);
    w.animationInfo(0, static_cast<int32_t>(loopSeconds * framesPerSecond) - 1, framesPerSecond);

    writeMaterial(w, {.name = "grid wall", .colour = {1, 1, 1}, .diffuseMap = gridMap});
    writeMaterial(w, {.name = "gold", .colour = {0.9f, 0.65f, 0.2f}, .shininess = 0.6f});
    writeMaterial(w, {.name = "magenta gem", .colour = {0.95f, 0.2f, 0.6f}, .faceted = true});

    Mesh tube;
    Mesh rings;
    for (int k = 0; k < segmentCount; ++k) {
        // Each segment starts where the one before ended: the first spans 2 to 0, the last -36 to
        // -38, well past the flight's end at -25.
        float z0 = 2.0f - k * segmentLength;
        tube.append(tunnelSegment(tubeRadius, z0, z0 - segmentLength, 24, 6));
        rings.append(turned(torus({0, 0, 0}, tubeRadius - 0.1f, 0.1f, 32, 8), {1, 0, 0}, 90.0f, {0, 0, z0}));
    }
    writeBody(w, tube, wall);
    writeBody(w, rings, gold);
    for (int k = 0; k < gemCount; ++k)
        writeBody(w, icosphere({0, 0, 0}, 0.3f, 0), gem, placedAt(gemAt(k, 0)),
                  track(loopSeconds, 5, [k](double t) { return gemAt(k, t); }));

    // 0: the flight, looking a second ahead along its own path; 1: a slow push in from the mouth.
    writeCamera(w, track(loopSeconds, 3, flightAt), track(loopSeconds, 3, [](double t) {
                    // Near the end t + 1.0 passes loopSeconds; flightAt does not wrap, so the
                    // target keeps going deeper. It stays 1.625 + 2 = 3.625 units ahead of the eye
                    // in z.
                    Vec3 ahead = flightAt(t + 1.0);
                    return Vec3{ahead.x, ahead.y, ahead.z - 2.0f};
                }));
    writeCamera(w, track(loopSeconds, 5, [](double t) { return Vec3{0, 0.3f, static_cast<float>(4.0 - 6.0 * t / loopSeconds)}; }),
                track(0, 1, [](double) { return Vec3{0, 0, -30}; }));

    writeLight(w, {1.0f, 0.3f, 0.8f}, 0.9f, {1, 1, -2}, track(loopSeconds, 5, [](double t) {
                   Vec3 p = flightAt(t);
                   // Only the depth follows the flight: at t = 8 the camera is at -12 and this
                   // light at -15.
                   return Vec3{1.2f, 1.2f, p.z - 3.0f};
               }));
    writeLight(w, {0.3f, 0.9f, 1.0f}, 0.8f, {-1, -1, -5}, track(loopSeconds, 5, [](double t) {
                   Vec3 p = flightAt(t);
                   return Vec3{-1.2f, -1.0f, p.z - 6.0f};
               }));

    // Shape 0 is one empty line: it is complete at the first frame the tunnel is drawn, so the
    // spirals of shape 1 start drawing themselves from that moment.
    writeShape(w, {Polyline{}});
    std::vector<Polyline> spirals;
    for (int strand = 0; strand < 2; ++strand)
        spirals.push_back(curve(300, [strand](float s) {
            // The strands run the tube's full length, 2 to -38, half a turn apart and at radius
            // 1.6, inside the wall.
            float z = 2.0f - 40.0f * s;
            float a = z * 0.5f + strand * pi;
            return Vec3{1.6f * std::cos(a), 1.6f * std::sin(a), z};
        }));
    writeShape(w, spirals);
    w.endOfWorld();
    return w;
}
