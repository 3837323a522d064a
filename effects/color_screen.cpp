/*
 * Blends one gradient quad over the frame with depth testing off, then turns testing back on.
 */
#include "effects/color_screen.h"

#include "effects/full_view_quad.h"

#include "platform/gl.h"

void drawColorScreen(float red, float green, float blue, float value) {
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // glColor3f below sets alpha to 1, so the gradient counts in full: a blue of 0.5 at the quad's
    // top-left corner becomes 0.3 + 0.25 = 0.55.
    glBlendFunc(GL_SRC_ALPHA, GL_DST_COLOR);
    glColor4f(red, green, blue, value);
    // At distance 1 the full-view quad overfills the view.
    glTranslatef(fullViewLeft, fullViewBottom, -1.0f);
    glBegin(GL_QUADS);
    glColor3f(0.0f, 0.0f, 0.2f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 0.3f);
    glVertex3f(0.0f, fullViewHeight, 0.0f);
    glColor3f(0.0f, 0.2f, 0.3f);
    glVertex3f(fullViewWidth, fullViewHeight, 0.0f);
    glColor3f(0.0f, 0.1f, 0.2f);
    glVertex3f(fullViewWidth, 0.0f, 0.0f);
    glEnd();
    glEnable(GL_DEPTH_TEST);
}
