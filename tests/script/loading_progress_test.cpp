// "createScene" presents the loading disc before it reads its world, at
// (1 / number of worlds) x the world's index. What stays on the screen after
// the load is the disc of the last "createScene" line; the presented (front)
// buffer is read back, as the viewer would see it.
#include "effects/loading_screen.h"
#include "script/script_fixture.h"
#include "support/frame_bytes.h"
#include "support/world_files.h"

#include "platform/gl.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr Rgb white{255, 255, 255}, black{0, 0, 0}, darkGrey{26, 26, 26};

struct ProgressCase {
    const char* name;
    std::vector<int> worldIndices;  // of the "createScene" lines, in file order
    float lastFraction;
    Rgb upperRight, lowerRight, lowerLeft, upperLeft;
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

class LoadingProgress : public ScriptTest, public ::testing::WithParamInterface<ProgressCase> {
protected:
    // The disc's radius is about 62 pixels; each quadrant is sampled halfway out.
    static Rgb quadrant(int dx, int dy) { return average(320 + dx * 25 - 2, 240 + dy * 25 - 2, 5, 5); }

    static FrameBytes presented() {
        glReadBuffer(GL_FRONT);
        FrameBytes bytes = readFrameBytes();
        glReadBuffer(GL_BACK);
        return bytes;
    }
};

}  // namespace

TEST_P(LoadingProgress, LastDiscShowsTheLastWorldsShare) {
    const ProgressCase& c = GetParam();
    const std::string world = saveWorld(WorldWriter().cameraCount(1).newCamera(), "world.wld");
    std::string script;
    for (int w : c.worldIndices) script += "createScene " + std::to_string(w) + " " + world + "\n";
    load(script);
    ASSERT_EQ(timeline.worlds.size(), c.worldIndices.size());

    glReadBuffer(GL_FRONT);
    EXPECT_TRUE(near(quadrant(1, 1), c.upperRight)) << "upper right";
    EXPECT_TRUE(near(quadrant(1, -1), c.lowerRight)) << "lower right";
    EXPECT_TRUE(near(quadrant(-1, -1), c.lowerLeft)) << "lower left";
    EXPECT_TRUE(near(quadrant(-1, 1), c.upperLeft)) << "upper left";
    EXPECT_TRUE(near(pixel(20, 20), darkGrey)) << "the loading screen's background";
    const FrameBytes afterLoad = presented();

    showLoadingProgress(c.lastFraction);
    EXPECT_TRUE(sameFrame(afterLoad, presented())) << "the screen of fraction " << c.lastFraction;
}

// Out of file order, the index decides the share, not the count of worlds
// loaded so far.
INSTANTIATE_TEST_SUITE_P(
    Scripts, LoadingProgress,
    ::testing::Values(ProgressCase{"OneWorld", {0}, 0.0f, black, black, black, black},
                      ProgressCase{"TwoWorlds", {0, 1}, 0.5f, white, white, black, black},
                      ProgressCase{"FourWorlds", {0, 1, 2, 3}, 0.75f, white, white, white, black},
                      ProgressCase{"ThreeWorldsOutOfOrder", {2, 0, 1}, 1.0f / 3.0f, white, black, black, black}),
    [](const auto& info) { return std::string(info.param.name); });
