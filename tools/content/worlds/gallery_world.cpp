#include <cmath>

#include "scene_parts.h"
#include "worlds.h"

namespace {

constexpr double loopSeconds = 24.0;
constexpr float pi = 3.14159265f;
constexpr float circleRadius = 4.0f;
constexpr float pedestalTop = 0.8f;

enum Material {
    marbleFloor, plainRed, checkerTile, chromeOnly, brushedChrome, ribbon, gem, shinyBlue, brass, stone, glass, materialTotal
};

// Exhibit k stands on the circle at 45° steps, the first one facing the +z side.
Vec3 exhibit(int k, float height = pedestalTop + 0.5f) {
    float a = k * pi / 4;
    return {circleRadius * std::sin(a), height, circleRadius * std::cos(a)};
}

Vec3 onCircle(double t, double radius, double height, double turns, double offset) {
    return orbitPoint(t, loopSeconds, radius, height, turns, offset);
}

}  // namespace

WorldWriter galleryWorld() {
    WorldWriter w;
    w.objectCount(12).cameraCount(4).materialCount(materialTotal).shapeCount(2).lightCount(3);
    w.animationInfo(0, static_cast<int32_t>(loopSeconds * framesPerSecond) - 1, framesPerSecond);

    writeMaterial(w, {.name = "marble floor", .colour = {0.5f, 0.5f, 0.5f}, .diffuseMap = marbleMap, .mapRepeat = 6});
    writeMaterial(w, {.name = "plain red", .colour = {0.8f, 0.15f, 0.1f}});
    writeMaterial(w, {.name = "checker tile", .colour = {1, 1, 1}, .diffuseMap = checkerMap});
    writeMaterial(w, {.name = "chrome", .colour = {1, 1, 1}, .reflectionMap = chromeMap});
    writeMaterial(w, {.name = "brushed chrome", .colour = {1, 1, 1}, .diffuseMap = metalMap, .mapRepeat = 2,
                      .reflectionMap = chromeMap, .environmentMap = true});
    writeMaterial(w, {.name = "ribbon", .colour = {0.95f, 0.75f, 0.2f}, .twoSided = true});
    writeMaterial(w, {.name = "gem", .colour = {0.6f, 0.25f, 0.9f}, .faceted = true, .faceMap = true});
    writeMaterial(w, {.name = "shiny blue", .colour = {0.15f, 0.3f, 0.85f}, .shininess = 0.8f, .glossy = 0.9f});
    writeMaterial(w, {.name = "brass", .colour = {0.85f, 0.6f, 0.25f}, .shininess = 0.5f});
    writeMaterial(w, {.name = "stone", .colour = {0.55f, 0.55f, 0.6f}, .wired = true});
    writeMaterial(w, {.name = "glass", .colour = {0.6f, 0.9f, 1.0f}, .transparency = 0.55f, .selfIlluminated = true});

    // Body order matters: the player leaves its colour tracking on the specular colour after a
    // body with a diffuse map, so the body drawn next would shine flat white. A shiny body
    // sets its own highlight and is safe there, so one follows every mapped body.
    writeBody(w, floorPlane({0, 0, 0}, 30, 10, 1), marbleFloor);
    writeBody(w, sphere({0, 0, 0}, 0.3f, 20, 14), brass, placedAt({0, 3, 0}), track(loopSeconds, 5, [](double t) {
                  return Vec3{0, 3.0f + 0.4f * static_cast<float>(std::sin(2 * pi * t / loopSeconds)), 0};
              }));
    Mesh pedestals;
    for (int k = 0; k < 8; ++k) pedestals.append(box(exhibit(k, pedestalTop / 2), {1.1f, pedestalTop, 1.1f}));
    writeBody(w, pedestals, stone);
    // The red box is turned 30° about y by its pose: the player turns the position too, so the
    // stored position is the exhibit's place turned back by 30°.
    Vec3 place = exhibit(0);
    float back = -30.0f * pi / 180.0f;
    Transform turnedBox = placedAt({place.x * std::cos(back) + place.z * std::sin(back), place.y,
                                    -place.x * std::sin(back) + place.z * std::cos(back)});
    turnedBox.axis = {0, 1, 0};
    turnedBox.angle = 30.0f;
    writeBody(w, box({0, 0, 0}, {0.8f, 0.8f, 0.8f}), plainRed, turnedBox);
    // The gem bobs over its pedestal.
    writeBody(w, icosphere({0, 0, 0}, 0.45f, 0), gem, placedAt(exhibit(6)), track(loopSeconds, 5, [](double t) {
                  return exhibit(6, pedestalTop + 0.55f + 0.2f * static_cast<float>(std::sin(12 * pi * t / loopSeconds)));
              }));
    Mesh flag = turned(banner({0, 0, 0}, 0.9f, 0.6f, 16, 1.5f), {0, 1, 0}, 225.0f, exhibit(5, pedestalTop + 0.55f));
    flag.append(rod(exhibit(5, pedestalTop), exhibit(5, pedestalTop + 1.3f), 0.03f, 8));
    writeBody(w, flag, ribbon);
    writeBody(w, sphere(exhibit(2), 0.5f, 28, 20), chromeOnly);
    writeBody(w, turned(torus({0, 0, 0}, 0.45f, 0.16f, 32, 14), {1, 0, 0}, 70.0f, exhibit(3, pedestalTop + 0.65f)), brushedChrome);
    writeBody(w, sphere(exhibit(5, pedestalTop + 1.36f), 0.07f, 12, 8), brass);
    writeBody(w, box(exhibit(1), {0.8f, 0.8f, 0.8f}), checkerTile);
    writeBody(w, sphere(exhibit(7), 0.45f, 28, 20), shinyBlue);
    // Translucent bodies go last: the player draws everything after them without depth test.
    writeBody(w, icosphere(exhibit(4), 0.5f, 2), glass);

    // 0: a slow orbit; 1: a low dolly past the exhibits; 2: a high crane; 3: a sweep at floor level.
    writeCamera(w, track(loopSeconds, 5, [](double t) { return onCircle(t, 10, 4, 1, 0); }),
                track(0, 1, [](double) { return Vec3{0, 1, 0}; }));
    writeCamera(w, track(loopSeconds, 5, [](double t) { return onCircle(t, 6.5, 1.6, 0.5, 0.3); }),
                track(loopSeconds, 5, [](double t) { return onCircle(t, 4, 1.2, 0.5, 0.9); }));
    writeCamera(w, track(loopSeconds, 5, [](double t) { return onCircle(t, 3.0, 11 - 3 * t / loopSeconds, 0.25, 1); }),
                track(0, 1, [](double) { return Vec3{0, 0.5f, 0}; }));
    writeCamera(w, track(loopSeconds, 5, [](double t) { return Vec3{static_cast<float>(-8 + 16 * t / loopSeconds), 0.5f, 7}; }),
                track(0, 1, [](double) { return Vec3{0, 1.4f, 0}; }));

    // Lights circle outside the exhibits, so every side of them is lit now and then.
    writeLight(w, {1, 1, 1}, 0.55f, {0, 9, 9}, track(loopSeconds, 5, [](double t) { return onCircle(t, 9, 9, 2, 0); }));
    writeLight(w, {1.0f, 0.7f, 0.4f}, 0.45f, {0, 3, -10}, track(loopSeconds, 5, [](double t) { return onCircle(t, 10, 3, -1, pi); }));
    writeLight(w, {0.3f, 0.4f, 1.0f}, 0.4f, {-8, 4, 8});

    // Shape 0, one empty line, completes at the first frame the gallery is drawn; then the ring of shape 1
    // draws itself around the exhibits at floor level.
    writeShape(w, {Polyline{}});
    writeShape(w, {curve(120, [](float s) {
                   return Vec3{5.2f * std::sin(s * 2 * pi), 0.05f, 5.2f * std::cos(s * 2 * pi)};
               })});
    w.endOfWorld();
    return w;
}
