// Wide lines by OpenGL 1.1's aliased rule, drawn by the system's OpenGL and
// by the layer, pixel against pixel: segments of every slope class at the
// widths the engine draws, whole, cut by the view's edges, just outside it
// and in a viewport smaller than the window; and the flash ring, at the
// picture sizes where it is one line and where it is drawn as bands.
#include "effects/circle_flash.h"
#include "platform/gl.h"
#include "support/two_renderers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979;

// The pixels where the two pictures differ at all, and where they differ
// beyond what rounding the same edge either way gives: a pixel that no
// pixel of the other picture within one matches.
struct Mismatch {
    int pixels = 0;
    int beyondNeighbours = 0;
};

bool same(const RgbPicture& a, size_t i, const RgbPicture& b, size_t j) {
    return a.rgb[i] == b.rgb[j] && a.rgb[i + 1] == b.rgb[j + 1] && a.rgb[i + 2] == b.rgb[j + 2];
}

Mismatch compare(const RgbPicture& a, const RgbPicture& b) {
    Mismatch m;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            if (same(a, i, b, i)) continue;
            ++m.pixels;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < a.width && ny < a.height)
                        near = same(a, i, b, (size_t(ny) * size_t(a.width) + size_t(nx)) * 3);
                }
            if (!near) ++m.beyondNeighbours;
        }
    return m;
}

// Window pixels as the coordinates, white lines on black.
void pixelView(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void segment(double x0, double y0, double x1, double y1) {
    glBegin(GL_LINES);
    glVertex2f(float(x0), float(y0));
    glVertex2f(float(x1), float(y1));
    glEnd();
}

// The slope classes, by the angle of the segment in degrees: horizontal, x-major
// shallow and near the diagonal, y-major near it and steep, vertical; rising
// and falling. Endpoints off the pixel grid. Not the diagonal itself: x-major
// by the rule, it is y-major in either renderer once its window coordinates
// round a step apart.
const double angles[] = {0, 14, 41, 49, 76, 90, 104, 131, 139, 166};

struct LineCase {
    const char* name;
    void (*draw)(float width);
};

// A star of segments, one of each slope, around a few centres of the picture.
void slopes(float width) {
    pixelView(640, 480);
    glLineWidth(width);
    const double centres[][2] = {{160.3, 120.6}, {480.7, 130.2}, {170.1, 360.4}, {470.6, 350.8}};
    int k = 0;
    for (const double angle : angles) {
        const double* c = centres[k++ % 4];
        const double dx = 110.0 * std::cos(angle * pi / 180.0), dy = 110.0 * std::sin(angle * pi / 180.0);
        segment(c[0] - dx, c[1] - dy, c[0] + dx, c[1] + dy);
    }
}

// Segments crossing each edge of the view at each slope: only the part
// inside is widened, so the band ends at the edge.
void cutByTheEdges(float width) {
    pixelView(640, 480);
    glLineWidth(width);
    for (const double angle : angles) {
        const double dx = 400.0 * std::cos(angle * pi / 180.0), dy = 400.0 * std::sin(angle * pi / 180.0);
        segment(20.5 - dx * 0.2, 240.3 - dy * 0.2, 20.5 + dx, 240.3 + dy);
        segment(610.2 + dx * 0.2, 230.7 + dy * 0.2, 610.2 - dx, 230.7 - dy);
    }
}

// Segments whose centre line lies just outside the view, closer than half
// their width: OpenGL clips them away before widening, so nothing is drawn.
void justOutside(float width) {
    pixelView(640, 480);
    glLineWidth(width);
    const double gap = 0.3 + width * 0.25;
    segment(-gap, 40.5, -gap - 3.0, 440.5);   // y-major, left
    segment(640.0 + gap, 30.2, 643.0 + gap, 450.2);  // right
    segment(30.7, -gap, 610.7, -gap - 2.0);   // x-major, below
    segment(20.4, 480.0 + gap, 600.4, 482.0 + gap);  // above
    segment(100.5, 100.5, 300.5, 200.5);  // and one inside, so that something is drawn
}

// A viewport smaller than the window: a wide line near its edge reaches past
// it, and OpenGL draws those pixels too.
void smallViewport(float width) {
    pixelView(640, 480);
    glViewport(200, 150, 240, 180);
    glLineWidth(width);
    segment(3.5, 20.5, 9.5, 460.5);
    segment(630.5, 10.5, 636.5, 470.5);
    segment(20.5, 4.5, 620.5, 12.5);
    segment(40.5, 470.5, 600.5, 476.5);
}

const LineCase lineCases[] = {
    {"Slopes", slopes},
    {"CutByTheEdges", cutByTheEdges},
    {"JustOutside", justOutside},
    {"SmallViewport", smallViewport},
};

struct WidthCase {
    LineCase lines;
    float width;
};

std::vector<WidthCase> widthCases() {
    std::vector<WidthCase> cases;
    for (const LineCase& lines : lineCases)
        for (const float width : {1.0f, 3.0f, 6.0f, 30.0f, 90.0f}) cases.push_back({lines, width});
    return cases;
}

class Gles2WideLines : public ::testing::TestWithParam<WidthCase> {};

// The pixels of a band where its edge passes a pixel's centre closer than
// the rasterizers' grid (1/256 pixel), which each snaps its own way: a few
// a picture, never more than a pixel from the other's edge.
constexpr int roundingTies = 8;

TEST_P(Gles2WideLines, DrawAsTheSystemOpenGlDoes) {
    const WidthCase c = GetParam();
    const RgbPicture system = drawThrough(false, [&] { c.lines.draw(c.width); });
    const RgbPicture layer = drawThrough(true, [&] { c.lines.draw(c.width); });
    ASSERT_FALSE(system.rgb.empty() || layer.rgb.empty());
    const Mismatch m = compare(system, layer);
    std::printf("%s at width %g: %d pixels differ, %d beyond a neighbour\n", c.lines.name, double(c.width), m.pixels,
                m.beyondNeighbours);
    EXPECT_EQ(m.beyondNeighbours, 0);
    EXPECT_LE(m.pixels, roundingTies);
}

INSTANTIATE_TEST_SUITE_P(Lines, Gles2WideLines, ::testing::ValuesIn(widthCases()),
                         [](const ::testing::TestParamInfo<WidthCase>& info) {
                             return std::string(info.param.lines.name) + "Width" +
                                    std::to_string(int(info.param.width));
                         });

struct RingCase {
    int width, height;
    float distance;
};

class Gles2FlashRing : public ::testing::TestWithParam<RingCase> {};

// The ring of the flash effect as the show draws it: 90 pixels of the 640 x
// 480 frame wide, partly outside the view when near; above 1360 rows wider
// than the widest line, so drawn as bands side by side.
TEST_P(Gles2FlashRing, DrawsAsTheSystemOpenGlDoes) {
    const RingCase c = GetParam();
    auto ring = [&] {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawCircleFlash(c.distance);
    };
    const RgbPicture system = drawThrough(false, ring, c.width, c.height);
    const RgbPicture layer = drawThrough(true, ring, c.width, c.height);
    ASSERT_FALSE(system.rgb.empty() || layer.rgb.empty());
    const Mismatch m = compare(system, layer);
    std::printf("ring at %dx%d, distance %g: %d pixels differ, %d beyond a neighbour\n", c.width, c.height,
                double(c.distance), m.pixels, m.beyondNeighbours);
    EXPECT_EQ(m.beyondNeighbours, 0);
    EXPECT_LE(m.pixels, roundingTies);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Gles2FlashRing,
                         ::testing::Values(RingCase{640, 480, -0.45f}, RingCase{640, 480, 0.2f},
                                           RingCase{640, 480, 1.5f}, RingCase{800, 600, 0.0f},
                                           RingCase{1920, 1440, 0.1f}),
                         [](const ::testing::TestParamInfo<RingCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    "At" + std::to_string(int(std::lround(info.param.distance * 100 + 100)));
                         });

}  // namespace
