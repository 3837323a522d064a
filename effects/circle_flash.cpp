#include "effects/circle_flash.h"

#include "effects/plain_colour.h"

#include <GL/gl.h>

#include <cmath>

void drawCircleFlash(float distance) {
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    usePlainColour();
    glTranslatef(0.0f, 0.0f, -1.0f - distance);
    glLineWidth(90.0f);
    glColor3f(1.0f, 1.0f, 1.0f);

    // 128 angles 0.05 apart: 127 segments closing a little past a full turn.
    float previousX = 0.0f, previousY = 0.0f;
    for (float h = 0.0f; h < 6.4f; h += 0.05f) {
        float x = float(std::sin(double(h)));
        float y = float(std::cos(double(h)));
        if (h > 0.0f) {
            glBegin(GL_LINE_STRIP);
            glVertex3f(x, y, 0.0f);
            glVertex3f(previousX, previousY, 0.0f);
            glEnd();
        }
        previousX = x;
        previousY = y;
    }
    glClear(GL_DEPTH_BUFFER_BIT);
}
