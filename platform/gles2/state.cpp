/*
 * Owns the layer's one State object, which other code reads and changes through state(), along
 * with its reset, the error report and colour tracking.
 */
#include "platform/gles2/state.h"

#include <cstdio>

namespace gles2 {

namespace {

State current;

}  // namespace

State& state() { return current; }

void resetState() {
    current = State();
    // State() has just made all eight lights alike, so light 0's white has to be set after it.
    current.lights[0].diffuse = {1, 1, 1, 1};
    current.lights[0].specular = {1, 1, 1, 1};
}

void stateError([[maybe_unused]] const char* function, [[maybe_unused]] const char* what) {
#ifndef NDEBUG
    std::fprintf(stderr, "helix7: OpenGL ES 2.0 layer: %s: %s\n", function, what);
#endif
}

void trackColourMaterial() {
    State& s = current;
    if (!s.colourMaterial) return;
    switch (s.colourMaterialMode) {
    // The colour is copied, so the material keeps the last one tracked after colour material is
    // turned off.
    case GL_AMBIENT_AND_DIFFUSE: s.material.ambient = s.material.diffuse = s.colour; break;
    case GL_AMBIENT: s.material.ambient = s.colour; break;
    case GL_DIFFUSE: s.material.diffuse = s.colour; break;
    case GL_SPECULAR: s.material.specular = s.colour; break;
    case GL_EMISSION: s.material.emission = s.colour; break;
    default: break;
    }
}

}  // namespace gles2
