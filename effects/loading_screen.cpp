#include "effects/loading_screen.h"

#include "effects/plain_colour.h"
#include "media/host.h"

#include "platform/gl.h"

#include <cmath>

namespace {

// The turn is 6.28 rather than 2 pi, so the disc stops just short of closing.
constexpr float fullTurn = 6.28f;
constexpr float angularStep = 0.02f;
constexpr float discRadius = 0.24390244f;

}  // namespace

void showLoadingProgress(float fraction) {
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    drawProgressDisc(fraction, 0.0f, 0.0f, -3.0f);
    host().presentFrame();
}

void drawProgressDisc(float fraction, float x, float y, float z) {
    const float limit = fraction * fullTurn;
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    usePlainColour();
    glTranslatef(x, y, z);

    // One triangle per step from the centre to the rim; the first pass only
    // records the rim point at twelve o'clock. Each triangle takes the colour
    // of the angle at its clockwise end.
    glBegin(GL_TRIANGLES);
    float angle = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    for (;;) {
        if (angle > limit)
            glColor3f(0.0f, 0.0f, 0.0f);
        else
            glColor3f(1.0f, 1.0f, 1.0f);
        const float rimX = float(std::sin(double(angle)) * discRadius);
        const float rimY = float(std::cos(double(angle)) * discRadius);
        if (angle > 0.0f) {
            glVertex3f(0.0f, 0.0f, 0.0f);
            glVertex3f(rimX, rimY, 0.0f);
            glVertex3f(previousX, previousY, 0.0f);
        }
        previousX = rimX;
        previousY = rimY;
        const double next = double(angle) + angularStep;
        if (!(next < fullTurn)) break;
        angle = float(next);
    }
    glEnd();
}
