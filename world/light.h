// A positional light bound to one of OpenGL's lights 1 to 7.
#pragma once
#include "world/node.h"
#include "shared/vec3.h"

#include <cstdint>

struct Light {
    Node eye;     // position; its track moves the light
    Node target;  // kept and rescaled, not drawn
    int32_t glLight = 0;  // GL_LIGHT1 + index once the light's chunk is read
    int32_t type = 0;
    Vec3 color;
    bool enabled = false;
    float intensity = 0.0f;  // multiplies color for the diffuse term

    // Only the lights with index 0 to 6 have an OpenGL light of their own.
    bool bound() const;
    // Sets ambient, diffuse, position and specular of glLight and enables it.
    void apply();
};
