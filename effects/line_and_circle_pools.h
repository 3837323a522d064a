// Line and circle spectacles: two pools of 100 elements that drift around
// their base points, drawn as 3-pixel lines in a script colour. Once a pool is
// seeded its picture depends only on the presentation time.
#pragma once
#include "shared/vec3.h"

#include <cstdint>

struct SpectacleElement {
    Vec3 base;      // 0 in every component until seeded
    Vec3 position;  // written by every draw of the element
};

constexpr int32_t spectaclePoolSize = 100;
extern SpectacleElement linePool[spectaclePoolSize];
extern SpectacleElement circlePool[spectaclePoolSize];

// The pools' random generator back to where it starts in every run.
void restartSpectacleGenerator();
// Put a pool in its unseeded state: every base component 0.
void createLinePool();
void createCirclePool();
// Fill the base components that are still 0 from the pool's generator, so only
// the first seeding of a pool counts. base.z ignores `z`: it is always one of
// -3.0, -2.9, ..., -2.1.
void seedLinePool(float x, float y, float z);
void seedCirclePool(float x, float y, float z);
// Draw elements 0 to count - 1 (at most the pool) where they are at the
// presentation time timeMs; opaque when alpha >= 1. The forms without a time
// use the clock's time.
void drawLinePool(int32_t timeMs, int32_t count, float red, float green, float blue, float alpha);
void drawCirclePool(int32_t timeMs, int32_t count, float red, float green, float blue, float alpha);
void drawLinePool(int32_t count, float red, float green, float blue, float alpha);
void drawCirclePool(int32_t count, float red, float green, float blue, float alpha);
