#include "effects/circle_flash.h"

#include "effects/plain_colour.h"
#include "media/picture_area.h"

#include "platform/gl.h"

#include <cmath>

// OpenGL 1.2's name, missing from headers that stop at 1.1 (MinGW's).
#ifndef GL_ALIASED_LINE_WIDTH_RANGE
#define GL_ALIASED_LINE_WIDTH_RANGE 0x846E
#endif

namespace {

constexpr float ringWidth = 90.0f;  // pixels of the 640 x 480 frame

// Which segments a pass draws: all, or those running more across than up
// (x-major) or more up than across (y-major).
enum class Segments { all, xMajor, yMajor };

// 128 angles 0.05 apart: 127 segments closing a little past a full turn, each
// its own strip.
void drawRingSegments(Segments which) {
    float previousX = 0.0f, previousY = 0.0f;
    for (float h = 0.0f; h < 6.4f; h += 0.05f) {
        float x = float(std::sin(double(h)));
        float y = float(std::cos(double(h)));
        const bool xMajor = std::fabs(x - previousX) >= std::fabs(y - previousY);
        if (h > 0.0f && (which == Segments::all || xMajor == (which == Segments::xMajor))) {
            glBegin(GL_LINE_STRIP);
            glVertex3f(x, y, 0.0f);
            glVertex3f(previousX, previousY, 0.0f);
            glEnd();
        }
        previousX = x;
        previousY = y;
    }
}

// OpenGL clips a line to the view and then draws what is left as a band
// `width` pixels across its minor axis (up and down for an x-major line); an
// implementation may stop short of the width asked for: llvmpipe at 255
// pixels, which the ring passes above 1360 rows. Then the ring is drawn as
// narrower bands side by side, each with the viewport moved across by whole
// pixels, so that each is clipped as the one line would be and together they
// cover its band. The ring faces the eye under square pixels, so a segment's
// major axis on the screen is its major axis in the ring's plane.
void drawRing(float width) {
    GLfloat widthRange[2];
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, widthRange);
    // Bands need room for two pixels of overlap, so that no row falls between them.
    if (width <= widthRange[1] || widthRange[1] < 4.0f) {
        glLineWidth(width);
        drawRingSegments(Segments::all);
        return;
    }
    const int bands = int(std::ceil(width / (widthRange[1] - 2.0f)));
    // The outer bands' outer edges lie on the line's: `spread` whole pixels
    // from it, each band width - 2 x spread wide.
    const long spread = std::lround((width - (width / float(bands) + 2.0f)) / 2.0f);
    glLineWidth(width - 2.0f * float(spread));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int band = 0; band < bands; ++band) {
        const GLint across = GLint(std::lround(-double(spread) + 2.0 * double(spread) * band / (bands - 1)));
        glViewport(viewport[0], viewport[1] + across, viewport[2], viewport[3]);
        drawRingSegments(Segments::xMajor);
        glViewport(viewport[0] + across, viewport[1], viewport[2], viewport[3]);
        drawRingSegments(Segments::yMajor);
    }
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace

void drawCircleFlash(float distance) {
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    usePlainColour();
    glTranslatef(0.0f, 0.0f, -1.0f - distance);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawRing(scaledLineWidth(ringWidth));
    glClear(GL_DEPTH_BUFFER_BIT);
}
