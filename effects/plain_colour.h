// Flat drawing in the current colour: no texture, no lighting, no colour
// tracking, no blending, both faces. The line and ring effects start from it.
#pragma once
#include "platform/gl.h"

inline void usePlainColour() {
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}
