// Each drawing event hands its fields to its effect: the frame the player
// draws for the event equals, byte for byte, the frame drawn by calling the
// effect with the arguments the event names, and differs from the frame with
// two of those exchanged. The loader's half of the route is checked on the
// event it filled.
#include "effects/background_sun.h"
#include "effects/circle_flash.h"
#include "effects/color_screen.h"
#include "effects/line_and_circle_pools.h"
#include "effects/pictures.h"
#include "media/music.h"
#include "script/player.h"
#include "script/script_fixture.h"
#include "support/frame_bytes.h"
#include "support/jpeg_fixture.h"

#include "platform/gl.h"

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

struct RoutingCase {
    const char* name;
    const char* eventLine;
    int32_t frameMs;
    TimelineEvent loaded;            // what the loader must make of the line
    std::function<void()> routed;    // the effect with the arguments the event names
    std::function<void()> swapped;   // the same with two of them exchanged; empty when the picture cannot tell
};

void PrintTo(const RoutingCase& c, std::ostream* out) { *out << c.name; }

std::string describe(const TimelineEvent& e) {
    std::ostringstream text;
    text << "{code " << e.code << ", scene " << e.scene << ", params " << e.param1 << " " << e.param2 << " " << e.param3
         << ", window " << e.start << " to " << e.end << ", values " << e.value1 << " " << e.value2 << " " << e.value3
         << " " << e.value4 << (e.done ? ", done}" : "}");
    return text.str();
}

::testing::AssertionResult sameEvent(const TimelineEvent& actual, const TimelineEvent& expected) {
    const bool same = actual.done == expected.done && actual.code == expected.code && actual.scene == expected.scene &&
                      actual.param1 == expected.param1 && actual.param2 == expected.param2 &&
                      actual.param3 == expected.param3 && actual.start == expected.start &&
                      actual.end == expected.end && actual.value1 == expected.value1 &&
                      actual.value2 == expected.value2 && actual.value3 == expected.value3 &&
                      actual.value4 == expected.value4;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(actual) << " instead of " << describe(expected);
}

// Colours and images every row's script declares, all different from each
// other so that any exchange of indices shows.
std::string declarations() {
    const std::string orange = writeJpeg("orange", 8, 8, [](int, int) { return Rgb{255, 128, 0}; });
    const std::string slate = writeJpeg("slate", 8, 8, [](int, int) { return Rgb{51, 102, 153}; });
    return "createColorRGB 0 : 255 64 0\n"
           "createColorRGB 1 : 0 192 64\n"
           "createColorRGB 2 : 32 0 255\n"
           "createColorRGB 3 : 255 255 128\n"
           "loadImage 0 " + orange + "\n"
           "loadImage 1 " + slate + "\n";
}

class EventRouting : public ScriptTest, public ::testing::WithParamInterface<RoutingCase> {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // Seeded once, as the presentation and its script do; from then on a
        // pool's picture depends on the presentation time alone.
        createLinePool();
        seedLinePool(0.0f, -0.5f, -3.0f);
        createCirclePool();
        seedCirclePool(-0.1f, -0.6f, -3.0f);
    }

    // The state the frame loop leaves between frames (blending and lighting
    // off, texturing on), all else the effects may read fixed, and the same
    // sunburst turn for every picture of the row.
    void startFrame() const {
        sunAngle = sunAngleAtStart;
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glEnable(GL_DEPTH_TEST);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glTexCoord2f(0.0f, 0.0f);
        glLineWidth(1.0f);
    }

    // Clears as the player does before its events, then draws.
    FrameBytes drawDirectly(const std::function<void()>& draw) const {
        startFrame();
        glClearColor(timeline.background.x, timeline.background.y, timeline.background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        draw();
        return readFrameBytes();
    }

    FrameBytes drawThroughThePlayer() const {
        startFrame();
        playTimeline(timeline, GetParam().frameMs);
        return readFrameBytes();
    }

    float sunAngleAtStart = sunAngle;
};

const Vec3& colour(int index) { return timeline.colors[size_t(index)]; }

}  // namespace

TEST_P(EventRouting, PlayerHandsTheEventsFieldsToItsEffect) {
    const RoutingCase& c = GetParam();
    load(declarations() + c.eventLine + "\n");
    ASSERT_EQ(timeline.events.size(), 1u);
    ASSERT_EQ(timeline.colors.size(), 4u);
    ASSERT_NE(timeline.images[1].texture, 0) << "the test images did not load";
    EXPECT_TRUE(sameEvent(timeline.events[0], c.loaded));

    const FrameBytes played = drawThroughThePlayer();
    EXPECT_TRUE(sameFrame(played, drawDirectly(c.routed)));
    if (c.swapped) {
        EXPECT_FALSE(sameFrame(played, drawDirectly(c.swapped))) << "the frame cannot tell the fields apart";
    }
}

// The circle flash runs at a quarter of its window, where exchanging "from"
// and "to" moves the ring (distance 4 against 8). The colour screen's corner
// colours replace its arguments, so only the loaded event shows its route.
// At 4 s the line pool's third line lies apart from the first two (which
// share a height), so counts of 2 and 3 give different pictures.
INSTANTIATE_TEST_SUITE_P(
    Codes, EventRouting,
    ::testing::Values(
        RoutingCase{"CircleFlash320", "circleflash 1 3 : 2 10", 1500,
                    {.code = 320, .start = 1.0f, .end = 3.0f, .value1 = 2.0f, .value2 = 10.0f},
                    [] { drawCircleFlash(4.0f); }, [] { drawCircleFlash(8.0f); }},
        RoutingCase{"BackgroundSun330", "backgroundSun 1 3 : 1 2 : 0.5", 2000,
                    {.code = 330, .param1 = 1, .param2 = 2, .start = 1.0f, .end = 3.0f, .value1 = 0.5f},
                    [] { drawBackgroundSun(colour(1), colour(2), 0.5f); },
                    [] { drawBackgroundSun(colour(2), colour(1), 0.5f); }},
        RoutingCase{"ColorScreen350", "colorScreen 2 0.75 1 3", 2000,
                    {.code = 350, .param1 = 2, .start = 1.0f, .end = 3.0f, .value1 = 0.75f},
                    [] { drawColorScreen(colour(2).x, colour(2).y, colour(2).z, 0.75f); }, nullptr},
        RoutingCase{"DrawPicture410", "drawPicture 1 1 3", 2000,
                    {.code = 410, .param1 = 1, .start = 1.0f, .end = 3.0f},
                    [] { drawPicture(timeline.images[1]); }, [] { drawPicture(timeline.images[0]); }},
        RoutingCase{"DrawCircleSpektakel550", "drawCircleSpektakel 3 5 3 2 0.5", 4000,
                    {.code = 550, .param1 = 3, .param2 = 2, .start = 3.0f, .end = 5.0f, .value1 = 0.5f},
                    [] { drawCirclePool(4000, 3, colour(2).x, colour(2).y, colour(2).z, 0.5f); },
                    [] { drawCirclePool(4000, 2, colour(3).x, colour(3).y, colour(3).z, 0.5f); }},
        RoutingCase{"DrawLineSpektakel570", "drawLineSpektakel 3 5 3 2 0.5", 4000,
                    {.code = 570, .param1 = 3, .param2 = 2, .start = 3.0f, .end = 5.0f, .value1 = 0.5f},
                    [] { drawLinePool(4000, 3, colour(2).x, colour(2).y, colour(2).z, 0.5f); },
                    [] { drawLinePool(4000, 2, colour(3).x, colour(3).y, colour(3).z, 0.5f); }}),
    [](const auto& info) { return std::string(info.param.name); });
