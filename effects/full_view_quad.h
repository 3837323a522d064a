// The full-view quad: a 1.108 x 0.83 rectangle whose lower-left corner is at
// (-0.552, -0.416). At 1.3 in front of the eye it just fills the 640 x 480
// view under the 35-degree, 4:3 projection, so the blur layers and the
// full-view picture share it.
#pragma once
#include "platform/gl.h"

constexpr GLfloat fullViewLeft = -0.552f;
constexpr GLfloat fullViewBottom = -0.416f;
constexpr GLfloat fullViewWidth = 1.108f;
constexpr GLfloat fullViewHeight = 0.83f;
constexpr GLfloat fullViewDistance = 1.3f;

// One textured quad from the current origin, the image upright.
inline void drawFullViewQuad() {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(0.0f, fullViewHeight, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(fullViewWidth, fullViewHeight, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(fullViewWidth, 0.0f, 0.0f);
    glEnd();
}
