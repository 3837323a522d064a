// A viewpoint: an eye looking at a centre point, both able to move.
#pragma once
#include "world/node.h"

struct Camera {
    Node eye;     // transform.position is the eye point
    Node center;  // transform.position is the point looked at
    float fov = 0.0f;  // kept as the file gives it

    void look();
};
