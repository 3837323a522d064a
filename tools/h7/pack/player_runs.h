// The packed players started for real on an unpacked archive: helix7.exe
// under wine on a display of its own, the browser page in headless Chromium
// served from 127.0.0.1. Each draws a frame of the packed presentation or
// says why it did not; where the programs a run needs are not installed it
// is left out, which is not a failure. Every program started is ended
// before a run returns.
#pragma once
#include <string>

struct PlayerRun {
    enum class Outcome { drewAFrame, leftOut, failed };
    Outcome outcome = Outcome::failed;
    // What ran and what it showed; why it was left out; what went wrong.
    std::string said;
};

// Starts `presentation`/helix7.exe in a window (--window, no start-up box),
// presses S for a screenshot of a frame, then Escape, and expects exit
// status 0 and no message box. `work` is an empty folder for the run's logs,
// wine's prefix and the display.
PlayerRun runPackedExe(const std::string& presentation, const std::string& work);

// The frame the page is held at and compared with: a time of the show and
// the frame h7 capture drew at it (a PPM).
struct HeldFrame {
    int timeMs = 0;
    std::string capturedPpm;
};

// Serves `served` on 127.0.0.1 and opens `served`/`folder`/index.html in
// headless Chromium, inside a page of the check's own that answers the
// start-up box "ok", skips forward and holds the player's picture at
// `held`'s time, with no message shown; its picture there must be like the
// captured frame (its 16 x 12 block means within a few levels, where a world
// left out differs by its brightness). `work` as above.
PlayerRun runPackedPage(const std::string& served, const std::string& folder, const std::string& work,
                        const HeldFrame& held);
