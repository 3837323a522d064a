// One loaded 3D scene: its bodies, cameras, lights, materials and line
// shapes, and the playback state the renderer keeps.
#pragma once
#include "world/body.h"
#include "world/camera.h"
#include "world/light.h"
#include "world/material.h"
#include "world/node.h"
#include "world/shape.h"
#include "shared/vec3.h"

#include <cstdint>
#include <memory>

constexpr int32_t defaultLightCount = 8;

struct World {
    std::unique_ptr<Material[]> materials;
    std::unique_ptr<Camera[]> cameras;
    std::unique_ptr<Shape[]> shapes;
    std::unique_ptr<Light[]> lights = std::make_unique<Light[]>(defaultLightCount);
    std::unique_ptr<Body[]> bodies;
    int32_t visibleShapeCount = 1;  // shapes drawn by the reveal, from shape 0
    int32_t tagStepMs = 6;          // ms per revealed line point
    Vec3 tagColor{1.0f, 1.0f, 1.0f};
    int32_t numOfFrames = 0;
    int32_t startFrame = 0;
    int32_t framesPerSecond = 0;
    int32_t animationStartMs = 0;  // presentation time of the last (re)start

    float extent = 0.0f;  // largest coordinate value met while loading
    int32_t activeCamera = 0;
    int32_t bodyCount = 0;
    int32_t cameraCount = 0;
    int32_t shapeCount = 0;
    int32_t materialCount = 0;
    int32_t lightCount = 0;  // the eight lights of a new world are not counted

    // Each replaces its array by n default elements and sets its count.
    void allocateBodies(int32_t n);
    void allocateCameras(int32_t n);
    void allocateMaterials(int32_t n);
    void allocateShapes(int32_t n);
    void allocateLights(int32_t n);

    // After loading: positions divided by extent, then the maps' images.
    void rescale();
    void loadMaterialTextures();

    // Drawing and playback at the presentation time timeMs; the forms without
    // a time use the clock's time.
    void render(int32_t timeMs, TriangleSubmission submission = TriangleSubmission::arrays);
    void render();
    // What render changes that outlasts the frame (the loop, the tracks, the
    // shapes' reveal, console lines, its OpenGL lights off), without drawing: a frame skipped by a
    // seek, leaving the state a rendered frame at timeMs leaves.
    void advance(int32_t timeMs);
    // Back to the playback state the loader leaves: first camera, tracks and
    // loop from 0, only the first shape in view and none revealed.
    void rewind();
    void selectCamera(int index);
    void resetAnimation(int32_t timeMs);
    void resetAnimation();
    void printSummary();
    void drawShapes(int32_t timeMs);

private:
    bool hasActiveCamera() const;
    void advanceMotion(int32_t timeMs);
    void advanceReveal(int32_t timeMs);
    // The shapes in view, never more than there are.
    int32_t shownShapeCount();
    // Every body, camera and light track plays again from its first key.
    void restartTracks();
    // Points of the line to draw, moving the reveal on when it is complete.
    int64_t revealLine(int32_t shapeIndex, const Line& line, int32_t timeMs);
};
