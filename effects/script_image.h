// A picture slot of the scene script: one image, or an image and its mask,
// with where and how the pictures effect draws it.
#pragma once
#include <cstdint>

struct ScriptImage {
    int32_t texture = 0;      // texture number of the first image; 0 means none
    int32_t maskTexture = 0;  // second image of a masked picture
    int32_t mode = 1;         // 1 plain picture, 3 masked picture
    float x = 0.0f;
    float y = 0.0f;
    float alpha = 1.0f;
    float size = 0.3f;        // half the side of the drawn square
    float angle = 0.0f;       // rotation of a masked picture's second layer
};
