/*
 * Draws a fan of wedges around the view's centre, turning sunAngle through turnBackgroundSun
 * first, so a replay that calls only the turn reaches the same angle.
 */
#include "effects/background_sun.h"

#include "effects/plain_colour.h"

#include "platform/gl.h"

#include <cmath>

float sunAngle = 0.0f;

void turnBackgroundSun() { sunAngle += 0.09f; }

void resetBackgroundSun() { sunAngle = 0.0f; }

void drawBackgroundSun(Vec3 colorA, Vec3 colorB, float factor) {
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    usePlainColour();
    glTranslatef(0.0f, -0.002f, -0.1f);
    turnBackgroundSun();
    glRotatef(sunAngle, 0.0f, 0.0f, 1.0f);

    // A radius of 1/19 at distance 0.1 reaches nearly to the view's corners.
    constexpr float radius = 0.05263158f;
    glBegin(GL_TRIANGLES);
    bool useA = false;
    float previousX = 0.0f, previousY = 0.0f;
    for (float h = 0.0f; h < 6.4f; h += 0.2f) {
        useA = !useA;
        const Vec3& w = useA ? colorA : colorB;
        float x = float(std::sin(double(h)) * radius);
        float y = float(std::cos(double(h)) * radius);
        // The first angle only stores its point. It has used up colorA, so the first wedge, at
        // 0.2, gets colorB.
        if (h > 0.0f) {
            glColor3f(w.x * factor, w.y * factor, w.z * factor);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glColor3f(w.x, w.y, w.z);
            glVertex3f(x, y, 0.0f);
            glVertex3f(previousX, previousY, 0.0f);
        }
        previousX = x;
        previousY = y;
    }
    glEnd();
    // The sun lies only 0.1 from the eye; without this clear its depth would hide what is drawn
    // later.
    glClear(GL_DEPTH_BUFFER_BIT);
}
