// Placed elements and their position tracks: a Node is a pose that can move
// along key frames; the rotation keys are kept as the file gives them.
#pragma once
#include "shared/vec3.h"

#include <cstdint>
#include <memory>

struct Transform {
    Vec3 axis;          // rotation axis
    float angle = 0.0f; // degrees about axis
    Vec3 position;
    Vec3 reserved;      // carried by the file, never used
};

struct PositionSample {
    int32_t frame = 0;  // 30 key frames per second
    Vec3 position;
};

struct RotationSample {
    int32_t frame = 0;
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // file order, not interpreted
};

struct AnimationTrack {
    int32_t rotationSampleCount = 0;
    int32_t positionSampleCount = 0;
    std::unique_ptr<PositionSample[]> positionSamples;  // ascending frame
    std::unique_ptr<RotationSample[]> rotationSamples;
    int32_t startTimeMs = 0;  // presentation time when playback of the keys began

    // Replace the array by n zeroed samples.
    void allocatePositionSamples(int32_t n);
    void allocateRotationSamples(int32_t n);
};

struct Node {
    int32_t currentPositionKey = 0;
    AnimationTrack track;
    Transform transform;  // transform.position follows the track while it plays
    bool finished = false;
    bool restartPending = true;

    // Advances playback to the presentation time timeMs and writes
    // transform.position.
    void samplePosition(int32_t timeMs);
    // Plays the track again from its first key at the next samplePosition.
    void restart();
};
