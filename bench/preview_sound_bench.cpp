// The offset between picture and sound in h7 preview: the preview's time (the
// heard position smoothed by the clock follower) against the position the
// device is heard at, and the frame it shows (the last frame of the --fps grid
// at or before that time) against the frame of the sound heard, sampled every
// 2 ms for a second after seeks forwards and back, across a loop of the track
// and after a pause and resume. Goal: every shown frame within one frame at
// 60 fps of the frame of the sound heard.
//
//   SDL_AUDIODRIVER=dummy build/bench/preview_sound_bench [DIR]   (default: the repository's root)
#include "app/seek.h"
#include "tools/h7/preview/preview_sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

constexpr int framesPerSecond = 60;

struct Offsets {
    double worst = 0.0;  // the largest |preview time - heard|, ms
    double sum = 0.0;
    int samples = 0;
    int64_t worstFrames = 0;  // the largest |frame shown - frame heard|

    void add(const Offsets& more) {
        worst = std::max(worst, more.worst);
        sum += more.sum;
        samples += more.samples;
        worstFrames = std::max(worstFrames, more.worstFrames);
    }
};

// The frame of the --fps grid that shows time `ms`.
int64_t frameShowing(int64_t ms) { return std::max<int64_t>(firstFrameAtOrAfter(ms + 1, framesPerSecond) - 1, 0); }

// A second of samples; the offset of the frame shown to the sound heard.
void sample(PreviewSound& sound, Offsets& offsets) {
    for (int i = 0; i < 500; ++i) {
        const int64_t time = sound.now();
        const int64_t heard = sound.heardMs();
        const double offset = double(time - heard);
        offsets.worst = std::max(offsets.worst, std::fabs(offset));
        offsets.sum += std::fabs(offset);
        ++offsets.samples;
        offsets.worstFrames = std::max<int64_t>(offsets.worstFrames, std::llabs(frameShowing(time) - frameShowing(heard)));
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
    std::printf("%-34s %10s %10s %13s\n", "after", "worst ms", "mean ms", "worst frames");
    const auto report = [](const char* what, const Offsets& o) {
        std::printf("%-34s %10.1f %10.1f %13lld\n", what, o.worst, o.sum / std::max(o.samples, 1),
                    (long long)o.worstFrames);
    };
    Offsets all;
    for (int64_t target : {0, 60000, 15000, 179500, 90000}) {
        Offsets offsets;
        sound.seek(target);
        sample(sound, offsets);
        char what[64];
        std::snprintf(what, sizeof what, "seek to %lld ms", (long long)target);
        report(what, offsets);
        all.add(offsets);
    }
    sound.setPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sound.seek(42000);
    sound.setPaused(false);
    Offsets resumed;
    sample(sound, resumed);
    report("pause, seek to 42000 ms, resume", resumed);
    all.add(resumed);
    std::printf("worst offset %.1f ms, mean %.1f ms; the frame shown at most %lld frames from the sound's "
                "(goal: within one frame at %d fps): %s\n",
                all.worst, all.sum / std::max(all.samples, 1), (long long)all.worstFrames, framesPerSecond,
                all.worstFrames <= 1 ? "met" : "missed");
    return 0;
}
