// The timeline player through small scripts: event windows, one-shot events,
// the clear colour, the blur and interlace pairing and interpolateColor.
#include "script/player.h"
#include "script/script_fixture.h"
#include "support/world_files.h"
#include "text/console.h"

#include <gmock/gmock.h>

#include "platform/gl.h"

#include <algorithm>
#include <string>

namespace {

const Rgb grey{128, 128, 128};
const Rgb red{255, 0, 0};
const Rgb green{0, 255, 0};

class Player : public ScriptTest {
protected:
    static void frame(int32_t ms) {
        playTimeline(timeline, ms);
    }

    // Red channel of the brightest and the darkest pixel of the centre column:
    // the interlace lines are horizontal, 5 pixels apart.
    static std::pair<int, int> columnRange() {
        int brightest = 0, darkest = 255;
        for (int y = 0; y < 480; ++y) {
            int r = pixel(320, y).r;
            brightest = std::max(brightest, r);
            darkest = std::min(darkest, r);
        }
        return {brightest, darkest};
    }

    static bool hasLines() {
        auto [brightest, darkest] = columnRange();
        return brightest - darkest > 8;
    }

    static bool blurCaptureInForce() {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        return viewport[2] != 640;
    }
};

}  // namespace

TEST_F(Player, WindowsIncludeTheirStartAndExcludeTheirEnd) {
    // D = colour 2 from A = (0.25, 0.5, 0.125) and B = (0.5, 0.25, 0.25) over [1, 3).
    load("createColorRGB 0 : 64 128 32\n"
         "createColorRGB 1 : 128 64 64\n"
         "createColorRGB 2 : 0 0 0\n"
         "interpolateColor 2 : 0 1 : 1 3\n");
    const Vec3& d = timeline.colors[2];
    frame(999);
    EXPECT_EQ(d.x, 0.0f);
    frame(1000);
    EXPECT_FLOAT_EQ(d.x, 0.5f) << "red from B when A's is not greater: p x A + B";
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    EXPECT_FLOAT_EQ(d.z, 0.0f);
    frame(2000);
    EXPECT_FLOAT_EQ(d.x, 0.625f);
    EXPECT_FLOAT_EQ(d.y, 0.125f) << "p x (A - B) when A's is greater";
    EXPECT_FLOAT_EQ(d.z, 0.1875f) << "p x (A + B) otherwise";
    frame(3000);
    EXPECT_FLOAT_EQ(d.x, 0.625f) << "the colour keeps its last value after the window";
}

TEST_F(Player, InterpolateColorFeedsItsTargetBackIn) {
    load("createColorRGB 0 : 64 0 0\n"
         "createColorRGB 1 : 128 0 0\n"
         "interpolateColor 0 : 0 1 : 0 2\n");
    frame(1000);
    EXPECT_FLOAT_EQ(timeline.colors[0].x, 0.625f);  // 0.5 x 0.25 + 0.5
    frame(1000);
    EXPECT_FLOAT_EQ(timeline.colors[0].x, 0.0625f);  // now the greater: 0.5 x (0.625 - 0.5)
}

TEST_F(Player, ClearColourChangesFromTheNextFrame) {
    load("clearColor 1 1 0 0\nclearColor 1.5 0 1 0\n");
    frame(500);
    EXPECT_TRUE(near(pixel(10, 10), grey));
    frame(1200);
    EXPECT_TRUE(near(pixel(10, 10), grey));
    frame(1300);
    EXPECT_TRUE(near(pixel(10, 10), red));
    frame(1600);
    frame(1700);
    EXPECT_TRUE(near(pixel(10, 10), green));
}

TEST_F(Player, OneShotEventsRunOnceAndNeverAfterASeek) {
    load("clearColor 1 1 0 0\nclearColor 2 0 1 0\nclearColor 4 0 0 1\n");
    frame(1000);
    EXPECT_TRUE(timeline.events[0].done);
    frame(2500);
    // Back into the first window: it ran, so it does not run again.
    frame(1500);
    frame(1600);
    EXPECT_TRUE(near(pixel(10, 10), green));
    // Forward past the third window: it never runs.
    frame(5500);
    frame(5600);
    EXPECT_TRUE(near(pixel(10, 10), green));
    EXPECT_FALSE(timeline.events[2].done);
}

TEST_F(Player, ResetAnimRunsOnceInItsSecond) {
    load("createScene 0 none.hw\nresetAnim 0 1\n");
    console.print("--- frames ---");
    frame(1000);
    frame(1500);
    EXPECT_THAT(printedAfter("--- frames ---"), ::testing::ElementsAre("looping once again...."));
}

TEST_F(Player, UseCameraSwitchesTheWorldsCamera) {
    WorldWriter writer;
    writer.cameraCount(3).newCamera().newCamera().newCamera();
    load("createScene 0 " + saveWorld(writer, "cameras.wld") + "\nuseCamera 0 2 1\n");
    frame(999);
    EXPECT_EQ(timeline.worlds[0].activeCamera, 0);
    frame(1000);
    EXPECT_EQ(timeline.worlds[0].activeCamera, 2);
}

TEST_F(Player, InterlaceDrawsOverTheNextWorldOnly) {
    load("createScene 0 none.hw\ninterlaceScene 0 10 : 1 1\nplayScene 0 0 10\n");
    frame(5000);
    EXPECT_TRUE(hasLines());

    load("createScene 0 none.hw\nplayScene 0 0 10\ninterlaceScene 0 10 : 1 1\n");
    frame(5000);
    EXPECT_FALSE(hasLines());
}

TEST_F(Player, InterlaceAlphaRunsOverItsOwnWindow) {
    load("createScene 0 none.hw\ninterlaceScene 0 10 : 1 0\nplayScene 0 0 20\n");
    frame(0);
    EXPECT_EQ(columnRange().first, 255);
    frame(9990);
    EXPECT_LE(columnRange().first, 130);
}

TEST_F(Player, OnlyTheFirstFollowingWorldConsumesThePairing) {
    // Interlace lines at alpha 0.5 over grey reach about 207 where the coarse
    // and fine lines meet; a second interlace would pass 220.
    load("createScene 0 none.hw\ninterlaceScene 0 10 : 0.5 0.5\nplayScene 0 0 10\nplayScene 0 0 10\n");
    frame(5000);
    auto [brightest, darkest] = columnRange();
    EXPECT_EQ(darkest, 128);
    EXPECT_GT(brightest, 180);
    EXPECT_LT(brightest, 215);
}

TEST_F(Player, BlurPairsWithTheNextWorld) {
    load("createScene 0 none.hw\nblurScene 2 0 10\nplayScene 0 0 10\n");
    frame(5000);
    EXPECT_FALSE(blurCaptureInForce());
}

TEST_F(Player, BlurAfterItsWorldLeavesTheCaptureInForce) {
    load("createScene 0 none.hw\nplayScene 0 0 10\nblurScene 2 0 10\n");
    frame(5000);
    EXPECT_TRUE(blurCaptureInForce());
}

TEST_F(Player, TheLaterOfBlurAndInterlaceSuppliesBoth) {
    // Interlace last: its values give the alpha, and its param1 of 0 layers.
    load("createScene 0 none.hw\nblurScene 3 0 10\ninterlaceScene 0 10 : 1 1\nplayScene 0 0 10\n");
    frame(5000);
    EXPECT_FALSE(blurCaptureInForce());
    EXPECT_TRUE(hasLines());
    EXPECT_EQ(columnRange().second, 128) << "no blur layers over the cleared frame";

    // Blur last: the blur event's values 0 and 0 make the lines invisible.
    load("createScene 0 none.hw\ninterlaceScene 0 10 : 1 1\nblurScene 3 0 10\nplayScene 0 0 10\n");
    frame(5000);
    EXPECT_FALSE(blurCaptureInForce());
    EXPECT_FALSE(hasLines());
    EXPECT_GT(columnRange().second, 200) << "three additive layers over the cleared frame";
}

TEST_F(Player, PairingDoesNotCarryOverToTheNextFrame) {
    load("createScene 0 none.hw\ninterlaceScene 0 2 : 1 1\nplayScene 0 3 4\n");
    frame(1000);
    frame(3000);
    EXPECT_FALSE(hasLines());
}
