#include <cmath>

#include "scene_parts.h"
#include "worlds.h"

namespace {

constexpr double loopSeconds = 16.0;
constexpr float letterHeight = 1.6f;
constexpr float letterPitch = 1.25f;
constexpr int pearlCount = 6;
constexpr float pi = 3.14159265f;

// A pearl's place on its circle behind the letters at time t.
Vec3 pearlAt(int index, double t) {
    float phase = index * 2 * pi / pearlCount + static_cast<float>(t * 2 * pi / loopSeconds);
    return {-3.6f + index * 1.44f, 0.8f + 1.3f * std::sin(phase), -2.5f + 1.3f * std::cos(phase)};
}

}  // namespace

WorldWriter titleWorld() {
    const char *title = "HELIX7";
    WorldWriter w;
    w.objectCount(1 + pearlCount).cameraCount(2).materialCount(2).shapeCount(8).lightCount(2);
    w.animationInfo(0, static_cast<int32_t>(loopSeconds * framesPerSecond) - 1, framesPerSecond);

    writeMaterial(w, {.name = "checker floor", .colour = {0.9f, 0.9f, 0.9f}, .diffuseMap = checkerMap, .mapRepeat = 8});
    writeMaterial(w, {.name = "pearl", .colour = {0.8f, 0.78f, 0.95f}, .shininess = 0.7f, .soften = true, .glossy = 0.4f});

    writeBody(w, floorPlane({0, -1.2f, 0}, 40, 8, 1), 0);
    for (int i = 0; i < pearlCount; ++i) {
        writeBody(w, sphere({0, 0, 0}, 0.35f, 20, 14), 1, placedAt(pearlAt(i, 0)),
                  track(loopSeconds, 5, [i](double t) { return pearlAt(i, t); }));
        if (i == 0) {
            // Spin keys for tools that read them; the player moves bodies by position only.
            w.rotationSamples({{30, {0, 1, 0, 1.5708f}}, {0, {0, 1, 0, 0}}}).scaleSample();
        }
    }

    // Camera 0 glides in on the title; camera 1 swings around it from above.
    writeCamera(w, track(loopSeconds, 5, [](double t) {
                    double ease = 0.5 - 0.5 * std::cos(pi * t / loopSeconds);
                    return Vec3{static_cast<float>(1.5 * std::sin(2 * pi * t / loopSeconds)),
                                static_cast<float>(0.9 + 0.3 * std::sin(pi * t / loopSeconds)),
                                static_cast<float>(14.0 - 4.5 * ease)};
                }),
                track(0, 1, [](double) { return Vec3{0, 0.8f, 0}; }));
    writeCamera(w, track(loopSeconds, 5, [](double t) {
                    double a = -0.6 + 1.2 * t / loopSeconds;
                    return Vec3{static_cast<float>(10 * std::sin(a)), 3.0f, static_cast<float>(10 * std::cos(a))};
                }),
                track(0, 1, [](double) { return Vec3{0, 0.6f, 0}; }));

    writeLight(w, {1.0f, 0.85f, 0.7f}, 0.9f, {0, 5, 6}, track(loopSeconds, 5, [](double t) {
                   float a = static_cast<float>(2 * pi * t / loopSeconds);
                   return Vec3{6 * std::sin(a), 5, 6 * std::cos(a)};
               }));
    writeLight(w, {0.5f, 0.6f, 1.0f}, 0.5f, {-5, 3, 8});

    // Shapes 0 to 5: the letters, revealed one after another from the start of the run.
    for (int i = 0; i < 6; ++i) writeShape(w, letterStrokes(title[i], {-3.6f + i * letterPitch, 0, 0}, letterHeight, 48));
    // Shape 6: a double helix running above the word; shape 7: the underline.
    std::vector<Polyline> strands;
    for (int strand = 0; strand < 2; ++strand)
        strands.push_back(curve(160, [strand](float s) {
            float x = -3.6f + 7.2f * s;
            float phase = x * 2.2f + strand * pi;
            return Vec3{x, 2.3f + 0.35f * std::sin(phase), 0.35f * std::cos(phase)};
        }));
    writeShape(w, strands);
    writeShape(w, {curve(60, [](float s) { return Vec3{-3.6f + 7.2f * s, 0, 0}; })}, {0, -0.35f, 0}, true);
    w.endOfWorld();
    return w;
}
