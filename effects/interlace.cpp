#include "effects/interlace.h"

#include "media/picture_area.h"

#include "platform/gl.h"

namespace {

// `width` in pixels of the 640 x 480 frame.
void horizontalLine(float y, float width) {
    glLoadIdentity();
    glLineWidth(scaledLineWidth(width));
    glBegin(GL_LINE_STRIP);
    glVertex3f(-2.5f, y - 2.0f, -6.0f);
    glVertex3f(2.5f, y - 2.0f, -6.0f);
    glEnd();
}

}  // namespace

void drawInterlace(float alpha) {
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);

    // The float32 sum stays just short of 4 after 100 steps: 101 lines.
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    float a = 0.0f;
    do {
        a = float(a + 0.04);
        horizontalLine(a, 2.2f);
    } while (a < 4.0f);

    glColor4f(1.0f, 1.0f, 1.0f, alpha * 0.5f);
    float b = 0.04f;
    do {
        b = float(b + 0.4);
        horizontalLine(b, 1.2f);
    } while (b < 4.0f);
}
