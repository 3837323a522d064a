// Clock smoothness: plays a generated 40-second tone on SDL's dummy audio
// driver and, in a steady 60 Hz loop and in an unthrottled loop, compares
// every frame-to-frame step of presentationTime with the real time that
// passed. Also shows the unsmoothed music position for comparison.
//
//   build/bench/clock_bench
#include "media/music.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Step errors, summed as they come (the unthrottled loop makes millions).
// The count of steps off by more than 1 ms shows how many a busy machine spoiled.
struct StepStats {
    long steps = 0;
    long backward = 0;
    long overOneMs = 0;
    double sum = 0.0, sumSquares = 0.0, worst = 0.0;

    void add(double step, double realStep) {
        const double error = step - realStep;
        ++steps;
        if (step < 0) ++backward;
        if (std::fabs(error) > 1.0) ++overOneMs;
        sum += error;
        sumSquares += error * error;
        worst = std::max(worst, std::fabs(error));
    }
    double deviation() const {
        const double mean = sum / double(steps);
        return std::sqrt(std::max(0.0, sumSquares / double(steps) - mean * mean));
    }
};

void run(const char* name, double seconds, double frameMs) {
    StepStats smoothed, raw;
    const Clock::time_point start = Clock::now();
    double lastReal = msSince(start);
    double lastTime = tickClock();
    double lastRaw = musicTime();
    Clock::time_point next = Clock::now();
    while (lastReal < seconds * 1000.0) {
        if (frameMs > 0) {
            next += std::chrono::microseconds(long(frameMs * 1000.0));
            std::this_thread::sleep_until(next);
        }
        const double real = msSince(start);
        const double time = tickClock();
        const double heard = musicTime();
        smoothed.add(time - lastTime, real - lastReal);
        raw.add(heard - lastRaw, real - lastReal);
        lastReal = real;
        lastTime = time;
        lastRaw = heard;
    }
    std::printf("%-17s %8ld frames: step error stddev %.3f ms, max %.2f ms, %ld steps off by more than 1 ms, "
                "%ld backward\n",
                name, smoothed.steps, smoothed.deviation(), smoothed.worst, smoothed.overOneMs, smoothed.backward);
    std::printf("%-17s unsmoothed music position: stddev %.3f ms, max %.2f ms, %ld steps off by more than 1 ms, "
                "%ld backward\n",
                "", raw.deviation(), raw.worst, raw.overOneMs, raw.backward);
}

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/helix7-clock-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return 1;
    std::filesystem::create_directories(std::string(dir) + "/data");
    const std::string encode = std::string("ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=40 -ac 2 -ar 44100 -b:a 128k ") +
                               dir + "/data/1.mp3";
    if (std::system(encode.c_str()) != 0 || chdir(dir) != 0) {
        std::fprintf(stderr, "clock_bench: could not make the tone with ffmpeg\n");
        return 1;
    }
    const Clock::time_point load = Clock::now();
    if (!startMusic().ok()) return 1;
    std::printf("startMusic (40 s MP3, playing from its first decoded frames): %.1f ms\n", msSince(load));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run("60 Hz loop", 10.0, 1000.0 / 60.0);
    run("unthrottled loop", 5.0, 0.0);
    std::filesystem::remove_all(dir);
    return 0;
}
