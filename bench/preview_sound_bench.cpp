// The offset between picture and sound in h7 preview: the preview's time (the
// heard position smoothed by the clock follower), the frame it shows (the last
// frame of the --fps grid at or before that time) against the position the
// device is heard at, sampled every 2 ms for a second after seeks forwards and
// back, across a loop of the track and after a pause and resume. Goal: every
// shown frame within one frame at 60 fps (16.7 ms) of the sound heard.
//
//   SDL_AUDIODRIVER=dummy build/bench/preview_sound_bench [DIR]   (default: the repository's root)
#include "app/seek.h"
#include "tools/h7/preview/preview_sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

constexpr int framesPerSecond = 60;
constexpr double frameMs = 1000.0 / framesPerSecond;

struct Offsets {
    double worst = 0.0;  // the largest |shown frame - heard|
    double sum = 0.0;
    int samples = 0;
};

// A second of samples; the offset of the frame shown to the sound heard.
void sample(PreviewSound& sound, Offsets& offsets) {
    for (int i = 0; i < 500; ++i) {
        const int64_t time = sound.now();
        const int64_t heard = sound.heardMs();
        const int64_t shown = frameTimeMs(std::max<int64_t>(firstFrameAtOrAfter(time + 1, framesPerSecond) - 1, 0),
                                          framesPerSecond);
        const double offset = double(shown - heard);
        offsets.worst = std::max(offsets.worst, std::fabs(offset));
        offsets.sum += std::fabs(offset);
        ++offsets.samples;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    PreviewSound sound;
    if (!sound.start()) return 1;
    sound.setPaused(false);
    std::printf("%-34s %10s %10s\n", "after", "worst ms", "mean ms");
    const auto report = [](const char* what, const Offsets& o) {
        std::printf("%-34s %10.1f %10.1f\n", what, o.worst, o.sum / std::max(o.samples, 1));
    };
    Offsets all;
    for (int64_t target : {0, 60000, 15000, 179500, 90000}) {
        Offsets offsets;
        sound.seek(target);
        sample(sound, offsets);
        char what[64];
        std::snprintf(what, sizeof what, "seek to %lld ms", (long long)target);
        report(what, offsets);
        all.worst = std::max(all.worst, offsets.worst);
        all.sum += offsets.sum;
        all.samples += offsets.samples;
    }
    sound.setPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sound.seek(42000);
    sound.setPaused(false);
    Offsets resumed;
    sample(sound, resumed);
    report("pause, seek to 42000 ms, resume", resumed);
    all.worst = std::max(all.worst, resumed.worst);
    std::printf("worst offset %.1f ms (goal: under one frame, %.1f ms): %s\n", all.worst, frameMs,
                all.worst < frameMs ? "met" : "missed");
    return 0;
}
