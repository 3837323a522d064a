#include "effects/circle_flash.h"

#include "effects/plain_colour.h"
#include "shared/picture_area.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>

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

// OpenGL draws a wide line as a band `width` pixels across its minor axis (up
// and down for an x-major line) and may stop short of the width asked for:
// llvmpipe at 255 pixels, which the ring passes above 1360 rows. Then the
// ring is drawn as narrower bands side by side, each moved across its
// segments in window space, that together cover what one line would. The
// ring faces the eye under square pixels, so a segment's major axis on the
// screen is its major axis in the ring's plane.
void drawRing(float width) {
    GLfloat widthRange[2];
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, widthRange);
    // Bands need lines of at least two pixels to overlap.
    if (width <= widthRange[1] || widthRange[1] < 2.0f) {
        glLineWidth(width);
        drawRingSegments(Segments::all);
        return;
    }
    // One pixel of overlap, so that no row falls between two bands.
    const int bands = int(std::ceil(width / (widthRange[1] - 1.0f)));
    const float bandWidth = width / float(bands);
    glLineWidth(bandWidth + 1.0f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int band = 0; band < bands; ++band) {
        const float across = (float(band) - float(bands - 1) / 2.0f) * bandWidth;  // pixels from the line
        for (Segments which : {Segments::xMajor, Segments::yMajor}) {
            // A shift in normalised device coordinates, which span 2 per viewport side.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            if (which == Segments::xMajor) glTranslatef(0.0f, 2.0f * across / float(viewport[3]), 0.0f);
            else glTranslatef(2.0f * across / float(viewport[2]), 0.0f, 0.0f);
            glMultMatrixf(projection);
            glMatrixMode(GL_MODELVIEW);
            drawRingSegments(which);
        }
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

void drawCircleFlash(float distance) {
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    usePlainColour();
    glTranslatef(0.0f, 0.0f, -1.0f - distance);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawRing(ringWidth * pixelScale());
    glClear(GL_DEPTH_BUFFER_BIT);
}
