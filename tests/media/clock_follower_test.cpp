/*
 * Feeds ClockFollower source times and the matching real times, and checks that the time it
 * returns runs evenly, stays near the source and does not go back. BurstySource imitates an audio
 * position that advances in bursts, and followAt runs a follower over it frame by frame and
 * condenses the steps into Steps. The other tests feed hand-picked times for seeks and stalls.
 */
#include "media/clock_follower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The heard position of a device that takes 1024 frames at 44100 Hz per
// callback, with callbacks up to `jitter` ms late, read as whole ms.
struct BurstySource {
    double jitter;
    // Without jitter the result is one period behind now: at 1000 the last callback was at 998.46,
    // so 998.46 - 23.22 + 1.54 gives 976 after rounding down.
    double at(double now) const {
        const double period = 1024.0 / 44.1;
        const double callback = std::floor(now / period) * period;
        // The sine gives each callback its own fixed lateness between 0 and jitter, so runs are
        // repeatable.
        const double late = jitter * std::fabs(std::sin(callback * 12.9898));
        // The lower bound holds the position still until a late callback arrives; the upper bound
        // stops it one period further on.
        const double extrapolated = std::min(std::max(now - callback - late, 0.0), period);
        return std::floor(callback - period + extrapolated);
    }
};

struct Steps {
    double worstBackwards = 0.0;
    double errorDeviation = 0.0;
    double finalLag = 0.0;
};

Steps followAt(const BurstySource& source, double frameMs, double seconds) {
    ClockFollower follower;
    std::vector<double> errors;
    double previous = follower.follow(source.at(1000.0), 1000.0);
    for (double now = 1000.0 + frameMs; now < 1000.0 + seconds * 1000.0; now += frameMs) {
        const double time = std::floor(follower.follow(source.at(now), now));
        errors.push_back(time - previous - frameMs);
        previous = time;
    }
    Steps steps;
    double mean = 0.0;
    for (double e : errors) mean += e / double(errors.size());
    for (double e : errors) {
        steps.errorDeviation += (e - mean) * (e - mean) / double(errors.size());
        // Adding frameMs back gives the step itself, so this stays 0 unless the time went
        // backwards.
        steps.worstBackwards = std::min(steps.worstBackwards, e + frameMs);
    }
    steps.errorDeviation = std::sqrt(steps.errorDeviation);
    steps.finalLag = source.at(1000.0 + seconds * 1000.0) - previous;
    return steps;
}

}  // namespace

TEST(ClockFollower, SmoothsTheAudioBursts) {
    struct Case {
        double jitter;
        double frameMs;
    };
    // Frames of 0.25 ms are shorter than the whole milliseconds compared, so even a perfect clock
    // steps 0, 0, 0, 1 and deviates by 0.43.
    for (Case c : {Case{0.0, 1000.0 / 60.0}, Case{3.0, 1000.0 / 60.0}, Case{3.0, 0.25}, Case{3.0, 7.0}}) {
        SCOPED_TRACE(::testing::Message() << "jitter " << c.jitter << " ms, frames of " << c.frameMs << " ms");
        const Steps steps = followAt(BurstySource{c.jitter}, c.frameMs, 10.0);
        EXPECT_GE(steps.worstBackwards, 0.0);
        EXPECT_LT(steps.errorDeviation, 1.0);
        EXPECT_LT(std::fabs(steps.finalLag), 30.0) << "stays with the audio";
    }
}

TEST(ClockFollower, JumpsWithSeeksButNeverGoesBack) {
    ClockFollower follower;
    follower.follow(5000.0, 0.0);
    // The source moved 1016 ms in 16 ms of real time, a gap that must be taken at once and not
    // smoothed.
    EXPECT_DOUBLE_EQ(follower.follow(6016.0, 16.0), 6016.0) << "a seek";
    EXPECT_DOUBLE_EQ(follower.follow(3.0, 32.0), 6016.0) << "a source that went back is waited for";
    EXPECT_DOUBLE_EQ(follower.follow(5000.0, 48.0), 6016.0);
    EXPECT_GT(follower.follow(6100.0, 64.0), 6016.0) << "and followed again once it is ahead";
}

TEST(ClockFollower, HoldsStillBehindAStalledSource) {
    ClockFollower follower;
    double previous = follower.follow(1000.0, 0.0);
    for (double now = 16.0; now < 2000.0; now += 16.0) {
        const double time = follower.follow(1000.0, now);
        ASSERT_GE(time, previous);
        previous = time;
    }
    // The follower may run on past the stalled source, but by no more than leadMs over the whole
    // two seconds.
    EXPECT_LE(previous, 1000.0 + ClockFollower::leadMs) << "does not run away from what is heard";
    EXPECT_GE(follower.follow(1000.0 + 2000.0, 2000.0), previous) << "and catches up when it moves again";
}
