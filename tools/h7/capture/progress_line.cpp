/*
 * Measures the capture's speed from the object's construction and prints it with an estimate of
 * the time left, limiting how often update() prints.
 */
#include "tools/h7/capture/progress_line.h"

#include "platform/process.h"

#include <cinttypes>
#include <cstdio>

ProgressLine::ProgressLine(int64_t lastMs, int framesPerSecond)
    : lastMs(lastMs), framesPerSecond(framesPerSecond), terminal(platform::standardErrorIsTerminal()) {}

void ProgressLine::print(int64_t frame, int64_t timeMs, bool last) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    const double rate = elapsed > 0.0 ? double(frame) / elapsed : 0.0;
    const double framesLeft = double(lastMs - timeMs) * framesPerSecond / 1000.0;
    // With 5000 ms left at 30 frames per second, 150 frames remain; drawn at 60 a second they take
    // 2.5 s. The estimate is 0 before a rate is known and on the last line.
    const double secondsLeft = !last && rate > 0.0 && framesLeft > 0.0 ? framesLeft / rate : 0.0;
    // On a terminal the line starts over in place ("\r", erase to its end).
    std::fprintf(stderr, "%sframe %" PRId64 "  time %" PRId64 " ms  %.1f fps  %.0f s left%s",
                 terminal ? "\r\033[K" : "", frame, timeMs, rate, secondsLeft, terminal && !last ? "" : "\n");
    std::fflush(stderr);
}

void ProgressLine::update(int64_t frame, int64_t timeMs) {
    const Clock::time_point now = Clock::now();
    const auto interval = terminal ? std::chrono::milliseconds(200) : std::chrono::milliseconds(5000);
    // `printed` starts as the construction time, so the first line also waits one interval.
    if (now - printed < interval) return;
    printed = now;
    print(frame, timeMs, false);
}

void ProgressLine::finish(int64_t frames, int64_t timeMs) { print(frames, timeMs, true); }
