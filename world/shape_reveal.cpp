// The world's line shapes, revealed one after another, point by point, over
// the bodies: each line drawn twice solid and once wide and translucent.
#include "world/world.h"

#include "media/picture_area.h"

#include "platform/gl.h"

#include <cstdint>
#include <limits>

namespace {

constexpr float passOffsetStep = 0.00004f;

// Points of each line of a shape whose reveal has run for elapsedMs; a pace
// of 0 or less shows every point at once.
int64_t revealedPoints(int64_t elapsedMs, int32_t tagStepMs) {
    if (tagStepMs <= 0) return std::numeric_limits<int32_t>::max() + int64_t(1);
    return elapsedMs / tagStepMs;
}

}  // namespace

// A shape is complete once any of its lines would show more points than it
// has; the next shape's reveal starts then and it is drawn from the next call.
int64_t World::revealLine(int32_t shapeIndex, const Line& line, int32_t t) {
    Shape& shape = shapes[shapeIndex];
    if (shape.revealed) return line.vertexCount;
    const int64_t n = revealedPoints(int64_t(t) - shape.revealStartMs, tagStepMs);
    if (n <= line.vertexCount) return n;
    ++visibleShapeCount;
    if (shapeIndex + 1 < shapeCount) shapes[shapeIndex + 1].revealStartMs = t;
    shape.revealed = true;
    return line.vertexCount;
}

int32_t World::shownShapeCount() {
    if (visibleShapeCount > shapeCount) visibleShapeCount = shapeCount;
    return visibleShapeCount;
}

// Only the first of drawShapes' three passes can move the reveal on: the
// later ones see the same time and the state the first one left.
void World::advanceReveal(int32_t t) {
    const int32_t count = shownShapeCount();
    for (int32_t j = 0; j < count; ++j)
        for (int32_t l = 0; l < shapes[j].lineCount; ++l) revealLine(j, shapes[j].lines[l], t);
}

void World::drawShapes(int32_t t) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glClear(GL_DEPTH_BUFFER_BIT);

    const int32_t count = shownShapeCount();
    for (int pass = 0; pass < 3; ++pass) {
        const float c = float(pass) * passOffsetStep;
        const Vec3 offset{pass == 2 ? -c : c, c, c};
        if (pass < 2) {
            glColor4f(tagColor.x, tagColor.y, tagColor.z, 1.0f);
            glLineWidth(scaledLineWidth(4.5f));
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(tagColor.x, tagColor.y, tagColor.z, 0.4f);
            glLineWidth(scaledLineWidth(6.0f));
        }
        for (int32_t j = 0; j < count; ++j) {
            Shape& shape = shapes[j];
            const Vec3& p = shape.transform.position;
            const Vec3 shift{p.x - offset.x, p.y - offset.y, p.z - offset.z};
            glTranslatef(shift.x, shift.y, shift.z);
            for (int32_t l = 0; l < shape.lineCount; ++l) {
                const Line& line = shape.lines[l];
                glBegin(GL_LINE_STRIP);
                const int64_t n = revealLine(j, line, t);
                for (int64_t i = 0; i < n; ++i) glVertex3fv(&line.vertices[i].position.x);
                glEnd();
            }
            glTranslatef(-shift.x, -shift.y, -shift.z);
        }
    }
    glEnable(GL_DEPTH_TEST);
}
