/*
 * Builds a double helix of pearls with rungs, a glass column and a satellite, in a 20-second loop.
 * One WorldWriter collects everything: counts and animation range first, then materials, bodies,
 * cameras, lights, shapes and the end mark. strandAt places both the pearls and the drawn curves,
 * so a change to the helix moves them together, while orbit supplies the circling motions.
 */
#include <cmath>

#include "scene_parts.h"
#include "worlds.h"

namespace {

constexpr double loopSeconds = 20.0;
constexpr float pi = 3.14159265f;
constexpr float helixHeight = 11.0f;
constexpr float helixRadius = 1.5f;
constexpr float helixTurns = 2.5f;
constexpr int pearlsPerStrand = 26;

// Same order as the writeMaterial calls below, with materialTotal as their count; a new material
// needs the same place in both.
enum Material { mirrorPlate, magentaPearl, cyanPearl, rung, satellite, glassColumn, materialTotal };

Vec3 strandAt(float s, int strand, float radius) {
    // s runs 0..1 from foot to top, and strand 1 lies half a turn away. At s = 0.2 the angle is
    // pi, so with radius 1.5 strand 0 stands at (-1.5, 2.2, 0).
    float a = s * helixTurns * 2 * pi + strand * pi;
    return {radius * std::cos(a), s * helixHeight, radius * std::sin(a)};
}

Vec3 orbit(double t, double radius, double height, double turns, double offset) {
    return orbitPoint(t, loopSeconds, radius, height, turns, offset);
}

}  // namespace

WorldWriter helixWorld() {
    WorldWriter w;
    // These counts match the records written below, so adding or removing one means changing its
    // count here.
    w.objectCount(6).cameraCount(2).materialCount(materialTotal).shapeCount(2).lightCount(2);
    // The last frame is 599, as frame 600 would repeat frame 0 in the motions that close.
    w.animationInfo(0, static_cast<int32_t>(loopSeconds * framesPerSecond) - 1, framesPerSecond);

    writeMaterial(w, {.name = "mirror plate", .colour = {1, 1, 1}, .diffuseMap = metalMap, .mapRepeat = 4, .reflectionMap = chromeMap});
    writeMaterial(w, {.name = "magenta pearl", .colour = {0.9f, 0.2f, 0.55f}, .shininess = 0.7f});
    writeMaterial(w, {.name = "cyan pearl", .colour = {0.15f, 0.7f, 0.9f}, .shininess = 0.7f});
    writeMaterial(w, {.name = "rung", .colour = {0.85f, 0.85f, 0.8f}});
    writeMaterial(w, {.name = "satellite", .colour = {1.0f, 0.8f, 0.2f}, .faceted = true});
    writeMaterial(w, {.name = "glass column", .colour = {0.7f, 0.8f, 1.0f}, .transparency = 0.7f});

    writeBody(w, floorPlane({0, -0.3f, 0}, 16, 8, 1), mirrorPlate);
    Mesh strands[2];
    Mesh rungs;
    for (int k = 0; k < pearlsPerStrand; ++k) {
        float s = static_cast<float>(k) / (pearlsPerStrand - 1);
        for (int strand = 0; strand < 2; ++strand) strands[strand].append(sphere(strandAt(s, strand, helixRadius), 0.28f, 14, 10));
        // The rungs end at radius 1.3, inside the pearls, which reach in to 1.22, so their open
        // ends are hidden.
        rungs.append(rod(strandAt(s, 0, helixRadius - 0.2f), strandAt(s, 1, helixRadius - 0.2f), 0.06f, 8));
    }
    writeBody(w, strands[0], magentaPearl);
    writeBody(w, strands[1], cyanPearl);
    writeBody(w, rungs, rung);
    writeBody(w, icosphere({0, 0, 0}, 0.35f, 1), satellite, placedAt(orbit(0, 3.2, 2, 1, 0)),
              track(loopSeconds, 5, [](double t) {
                  Vec3 p = orbit(t, 3.2, 0, -2, 0);
                  // Replaces the orbit's height with a swing from 1 up to 10 at 10 seconds and
                  // back.
                  p.y = static_cast<float>(5.5 - 4.5 * std::cos(2 * pi * t / loopSeconds));
                  return p;
              }));
    // Translucent, so it comes last, as in the gallery.
    writeBody(w, rod({0, -0.3f, 0}, {0, helixHeight + 0.5f, 0}, 0.45f, 20), glassColumn);

    // 0: climbs around the helix and comes back down; 1: looks up the helix from its foot.
    writeCamera(w, track(loopSeconds, 5, [](double t) {
                    double y = 6.0 - 5.0 * std::cos(2 * pi * t / loopSeconds);
                    return orbit(t, 7.5, y, 1, 0);
                }),
                track(loopSeconds, 5, [](double t) {
                    return Vec3{0, static_cast<float>(5.5 - 4.0 * std::cos(2 * pi * t / loopSeconds)), 0};
                }));
    // A track of 0 seconds holds one sample, so the target stays put.
    writeCamera(w, track(loopSeconds, 5, [](double t) { return orbit(t, 3.6, 0.2, 0.5, 0); }),
                track(0, 1, [](double) { return Vec3{0, 9, 0}; }));

    writeLight(w, {1, 0.95f, 0.9f}, 0.8f, {6, 8, 0}, track(loopSeconds, 5, [](double t) { return orbit(t, 6, 9, 1, 0); }));
    writeLight(w, {0.5f, 0.5f, 1.0f}, 0.6f, {-6, 2, 0}, track(loopSeconds, 5, [](double t) { return orbit(t, 6, 2, -1, pi); }));

    // Shape 0, one empty line, completes at once; shape 1, two strands around the pearls, then draws itself.
    writeShape(w, {Polyline{}});
    // Radius 2 keeps the lines clear of the pearls, which reach out to 1.78.
    writeShape(w, {curve(240, [](float s) { return strandAt(s, 0, helixRadius + 0.5f); }),
                   curve(240, [](float s) { return strandAt(s, 1, helixRadius + 0.5f); })});
    w.endOfWorld();
    return w;
}
