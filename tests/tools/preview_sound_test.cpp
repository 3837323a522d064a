// The preview's sound on SDL's dummy driver: a seek is heard from its time,
// the preview's time follows what is heard, a pause holds both, a step's
// grain plays and returns to the step's time, and the track loops under the
// time that counts on.
#include "support/mp3_fixture.h"
#include "tools/h7/preview/preview_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

TEST(PreviewSound, TheTimeFollowsTheSoundThroughSeeksPausesGrainsAndLoops) {
    const std::string dir = makeDataDirectory("preview-sound");
    if (!writeToneMp3(dir + "/data/1.mp3", 1.0)) GTEST_SKIP() << "lame is needed to make the MP3";
    ASSERT_EQ(chdir(dir.c_str()), 0);
    PreviewSound sound;
    ASSERT_TRUE(sound.start());
    sound.setPaused(false);

    sound.seek(2500);  // the third loop of the one-second track
    EXPECT_EQ(sound.heardMs(), 2500) << "at once";
    EXPECT_EQ(sound.now(), 2500);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(milliseconds(300));
    const int64_t heard = sound.heardMs(), time = sound.now();
    const auto real = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(heard, 2550) << "it plays on, across the track's end at 3000 ms";
    EXPECT_LE(heard, 2500 + real + 2);
    EXPECT_LE(std::abs(time - heard), 35) << "the time follows the sound heard";

    sound.setPaused(true);
    std::this_thread::sleep_for(milliseconds(200));
    const int64_t held = sound.heardMs();
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(sound.heardMs(), held) << "a pause holds the sound";

    sound.playGrain(700);
    std::this_thread::sleep_for(milliseconds(60));
    sound.tick();
    EXPECT_GT(sound.heardMs(), 700) << "the grain is heard";
    std::this_thread::sleep_for(milliseconds(150));
    sound.tick();
    EXPECT_EQ(sound.heardMs(), 700) << "and the sound waits at the step's time again";
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(sound.heardMs(), 700);
}

}  // namespace
