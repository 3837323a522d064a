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

// Serves `served` on 127.0.0.1 and opens `served`/`folder`/index.html in
// headless Chromium, inside a page of the check's own that answers the
// start-up box "ok" and waits for the player to present a frame with no
// message shown. `work` as above.
PlayerRun runPackedPage(const std::string& served, const std::string& folder, const std::string& work);
