// Line drawings revealed point by point over a world.
#pragma once
#include "world/body.h"
#include "world/node.h"

#include <cstdint>
#include <memory>

struct Line {
    bool flag = false;
    int32_t vertexCount = 0;
    std::unique_ptr<Vertex[]> vertices;  // one strip; only positions are used

    void allocatePoints(int32_t n);
};

struct Shape {
    int32_t revealStartMs = 0;
    bool revealed = false;
    Transform transform;
    int32_t lineCount = 0;
    std::unique_ptr<Line[]> lines;

    // n lines without flag and without points.
    void allocateLines(int32_t n);
};
