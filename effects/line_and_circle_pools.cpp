#include "effects/line_and_circle_pools.h"

#include "media/clock.h"
#include "media/picture_area.h"

#include "effects/plain_colour.h"

#include "platform/gl.h"

#include <algorithm>
#include <cmath>

SpectacleElement linePool[spectaclePoolSize];
SpectacleElement circlePool[spectaclePoolSize];

namespace {

// Thin lines of 3 pixels of the 640 x 480 frame.
constexpr float elementLineWidth = 3.0f;

// One generator for both pools, restarted only with the presentation, so the
// base points are the same in every run.
constexpr uint32_t firstRandomState = 1;
uint32_t randomState = firstRandomState;

int32_t nextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return int32_t((randomState >> 16) & 32767u);
}

// The base components' spread: 9 steps of 0.1 for lines, 3 for circles.
constexpr int32_t lineSpread = 9;
constexpr int32_t circleSpread = 3;

void seedPool(SpectacleElement* pool, int32_t spread, float x, float y) {
    for (int32_t i = 0; i < spectaclePoolSize; ++i) {
        Vec3& base = pool[i].base;
        while (base.x == 0.0f) base.x = x + 0.1f * float(nextRandom() % spread);
        while (base.y == 0.0f) base.y = y + 0.1f * float(nextRandom() % spread);
        while (base.z == 0.0f) base.z = 0.1f * float(nextRandom() % 10) - 1.0f - 2.0f;
    }
}

// The element's point at the present time; pi is taken as 3.14 here.
void moveElement(SpectacleElement& element, int32_t timeMs) {
    const float s = float(timeMs * 0.1);
    const double k = 3.14 / 180.0;
    const Vec3& base = element.base;
    element.position.x = float(std::sin(double(base.x * s) * k) * 0.5 + base.x);
    element.position.y = float(std::cos(double(base.y * s) * k) * 0.4 + base.y + 0.55);
    element.position.z = float(std::cos(double(base.z * s) * k) * 0.4 + base.z);
}

int32_t drawnCount(int32_t count) { return std::min(count, spectaclePoolSize); }

// Opaque colours leave the blend state to the caller's choice; translucent
// ones blend over the frame.
void setSpectacleColour(float red, float green, float blue, float alpha) {
    if (alpha >= 1.0f) {
        glColor3f(red, green, blue);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(red, green, blue, alpha);
}

void lineSegment(float x1, float y1, float z1, float x2, float y2, float z2) {
    glBegin(GL_LINE_STRIP);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
}

// The vertices repeat position.y and position.z on top of the translation,
// so the line lies twice as far away, at the element's height on screen.
void drawLineElement(SpectacleElement& element, int32_t timeMs) {
    moveElement(element, timeMs);
    const Vec3& p = element.position;
    glLoadIdentity();
    glTranslatef(p.x, p.y, p.z);
    glLineWidth(scaledLineWidth(elementLineWidth));
    lineSegment(-4.0f, p.y, p.z, 4.0f, p.y, p.z);
}

// A ring of radius 1/4.1 with a cross hair whose arms start just outside it:
// the arms lie at twice the element's distance, so their gap of 0.49 looks
// like 0.245 beside the ring.
void drawCircleElement(SpectacleElement& element, int32_t timeMs) {
    moveElement(element, timeMs);
    const Vec3& p = element.position;
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glTranslatef(p.x, p.y, p.z);
    glLineWidth(scaledLineWidth(elementLineWidth));

    constexpr float radius = 0.24390244f;
    float previousX = 0.0f, previousY = 0.0f;
    for (float h = 0.0f; h < 6.4f; h += 0.2f) {
        float x = float(std::sin(double(h)) * radius);
        float y = float(std::cos(double(h)) * radius);
        if (h > 0.0f) lineSegment(x, y, 0.0f, previousX, previousY, 0.0f);
        previousX = x;
        previousY = y;
    }

    constexpr float gap = 0.49f;
    constexpr float reach = 30.0f;
    lineSegment(p.x - gap, p.y, p.z, p.x - reach, p.y, p.z);
    lineSegment(p.x + gap, p.y, p.z, p.x + reach, p.y, p.z);
    lineSegment(p.x, p.y + gap, p.z, p.x, p.y + reach, p.z);
    lineSegment(p.x, p.y - gap, p.z, p.x, p.y - reach, p.z);
}

}  // namespace

void restartSpectacleGenerator() { randomState = firstRandomState; }

void createLinePool() { std::fill(linePool, linePool + spectaclePoolSize, SpectacleElement{}); }

void createCirclePool() { std::fill(circlePool, circlePool + spectaclePoolSize, SpectacleElement{}); }

void seedLinePool(float x, float y, float) { seedPool(linePool, lineSpread, x, y); }

void seedCirclePool(float x, float y, float) { seedPool(circlePool, circleSpread, x, y); }

void drawLinePool(int32_t timeMs, int32_t count, float red, float green, float blue, float alpha) {
    glClear(GL_DEPTH_BUFFER_BIT);
    usePlainColour();
    setSpectacleColour(red, green, blue, alpha);
    for (int32_t i = 0; i < drawnCount(count); ++i) drawLineElement(linePool[i], timeMs);
}

void drawCirclePool(int32_t timeMs, int32_t count, float red, float green, float blue, float alpha) {
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    setSpectacleColour(red, green, blue, alpha);
    for (int32_t i = 0; i < drawnCount(count); ++i) drawCircleElement(circlePool[i], timeMs);
}

void drawLinePool(int32_t count, float red, float green, float blue, float alpha) {
    drawLinePool(clockTime(), count, red, green, blue, alpha);
}

void drawCirclePool(int32_t count, float red, float green, float blue, float alpha) {
    drawCirclePool(clockTime(), count, red, green, blue, alpha);
}
