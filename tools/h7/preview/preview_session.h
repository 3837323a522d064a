// What h7 preview plays, apart from its window and keys: the presentation at a
// fixed frame rate (frame i at floor(i * 1000 / fps) ms, as h7 capture draws
// it), seeks that rebuild the state at any time, and a watch over the script
// and the files it names that reloads the presentation when one changes.
#pragma once
#include "tools/h7/check/script_checker.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// How often the preview looks for changed files: a save is on the picture
// within this and the reload's own time.
constexpr int watchIntervalMs = 100;
// The findings shown (on standard error, the console and the picture); the
// rest are counted.
constexpr size_t shownFindingLimit = 50;

class PreviewSession {
public:
    explicit PreviewSession(int framesPerSecond) : framesPerSecond(framesPerSecond) {}

    // Loads the presentation of the working directory (the window must be
    // open) and reports the script's problems. False when the script cannot
    // be opened.
    bool load();

    // The frame to draw next becomes the first at or after timeMs, in the
    // state a run from 0 leaves there.
    void seek(int64_t timeMs);
    // Draws the next frame into the back buffer and moves on.
    void drawNextFrame();
    // Lets the frames before the one due at timeMs pass, drawing only the
    // last of them, unseen.
    void skipTo(int64_t timeMs);
    // Draws the last frame drawn once more (after rebuilding its state).
    void redraw();

    // When the script or a world or image it names has changed since the
    // last load (its time, its size, or whether it can be read): reloads, reports the problems, and rebuilds the state at the
    // time of the next frame. True when it reloaded. A presentation that is
    // not whole on disk (a file missing, empty or half written while an
    // editor saves it) is not loaded: the problem is said, and what is shown
    // stays until a file changes again.
    bool reloadIfChanged();

    int64_t nextFrameTimeMs() const;
    int64_t shownTimeMs() const;  // of the frame drawn last
    // What h7 check finds in the script as last loaded: the first
    // shownFindingLimit, then one that counts the rest.
    const std::vector<Finding>& findings() const { return lastFindings; }

private:
    struct WatchedFile {
        std::string path;
        std::filesystem::file_time_type written;
        uintmax_t size = 0;
        bool readable = false;
    };

    void checkAndWatch();
    std::string changedFile() const;
    std::string watchedStamps() const;
    std::string brokenFile() const;

    int framesPerSecond;
    int64_t nextFrame = 0;
    std::vector<WatchedFile> watched;
    std::vector<Finding> lastFindings;
    bool scriptEndedLine = true;  // the script last loaded ended with a line feed
    std::string heldFor;          // watchedStamps() of the change held back as not whole
};
