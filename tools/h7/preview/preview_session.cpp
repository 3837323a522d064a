#include "tools/h7/preview/preview_session.h"

#include "app/frame_loop.h"
#include "app/seek.h"
#include "app/startup.h"
#include "media/presentation_files.h"
#include "platform/file_bytes.h"
#include "text/console.h"
#include "tools/h7/preview/preview_overlay.h"

#include <algorithm>
#include <cstdio>

namespace {

// The file as it is on disk now; a missing file reads as never written.
// Whether it can be read is part of it: a file made unreadable (and readable
// again) changes neither its time nor its size.
void stat(const std::string& path, std::filesystem::file_time_type& written, uintmax_t& size, bool& readable) {
    std::error_code error;
    written = std::filesystem::last_write_time(path, error);
    if (error) written = {};
    size = std::filesystem::file_size(path, error);
    if (error) size = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    readable = file != nullptr;
    if (file) std::fclose(file);
}

}  // namespace

bool PreviewSession::load() {
    if (!loadPresentation()) return false;
    checkAndWatch();
    seek(0);
    return true;
}

void PreviewSession::seek(int64_t timeMs) {
    nextFrame = firstFrameAtOrAfter(std::max<int64_t>(timeMs, 0), framesPerSecond);
    replayFramesBefore(nextFrame, framesPerSecond);
}

void PreviewSession::drawNextFrame() {
    drawFrame(int32_t(frameTimeMs(nextFrame, framesPerSecond)));
    ++nextFrame;
}

void PreviewSession::skipTo(int64_t timeMs) {
    const int64_t due = std::max(nextFrame, firstFrameAtOrAfter(timeMs, framesPerSecond));
    if (due == nextFrame) return;
    // The frame before the due one is drawn, unseen, so that the due one
    // starts from the OpenGL state a drawn frame hands on (as in a capture).
    replayFrames(nextFrame, due - 1, framesPerSecond);
    drawFrame(int32_t(frameTimeMs(due - 1, framesPerSecond)));
    nextFrame = due;
}

void PreviewSession::redraw() {
    seek(shownTimeMs());
    drawNextFrame();
}

int64_t PreviewSession::nextFrameTimeMs() const { return frameTimeMs(nextFrame, framesPerSecond); }

int64_t PreviewSession::shownTimeMs() const { return frameTimeMs(std::max<int64_t>(nextFrame - 1, 0), framesPerSecond); }

bool PreviewSession::reloadIfChanged() {
    const std::string changed = changedFile();
    if (changed.empty() || watchedStamps() == heldFor) return false;
    // An editor saves in place, by renaming, or by deleting and writing anew:
    // between two looks a file may be missing or half there. What is shown
    // stays until the presentation on disk is whole again.
    if (const std::string broken = brokenFile(); !broken.empty()) {
        std::fprintf(stderr, "h7: %s; showing the last good presentation until it is whole\n", broken.c_str());
        console.print(broken.c_str());
        heldFor = watchedStamps();
        return false;
    }
    heldFor.clear();
    std::fprintf(stderr, "h7: %s changed; reloading\n", changed.c_str());
    const int64_t resumeAt = nextFrameTimeMs();
    // Numbers from the first picture on again, so reloading never runs out.
    if (!reloadPresentationUnseen()) std::fprintf(stderr, "h7: the scene script cannot be read; nothing to show\n");
    checkAndWatch();
    seek(resumeAt);
    return true;
}

// Reports what h7 check finds, on the console overlay and on standard error
// as FILE:LINE: message, and watches every file the check reached.
void PreviewSession::checkAndWatch() {
    lastFindings.clear();
    std::vector<ReachedFile> reached;
    checkScript(scriptFile, false, lastFindings, &reached, nullptr, shownFindingLimit);
    for (const Finding& finding : lastFindings) {
        const std::string text = finding.text();
        std::fprintf(stderr, "%s\n", text.c_str());
        // Whole on the console, which would cut it at the window's edge.
        for (const std::string& line : wrappedLines(text)) console.print(line.c_str());
    }
    const FileBytes script = readWholeFile(scriptFile);
    scriptEndedLine = script.size > 0 && script.data()[script.size - 1] == '\n';
    watched.clear();
    for (const ReachedFile& reachedFile : reached) {
        const std::string& path = reachedFile.path;
        const auto same = [&](const WatchedFile& file) { return file.path == path; };
        if (std::any_of(watched.begin(), watched.end(), same)) continue;
        WatchedFile file{path, {}, 0, false};
        stat(path, file.written, file.size, file.readable);
        watched.push_back(file);
    }
}

std::string PreviewSession::changedFile() const {
    for (const WatchedFile& file : watched) {
        std::filesystem::file_time_type written;
        uintmax_t size = 0;
        bool readable = false;
        stat(file.path, written, size, readable);
        if (written != file.written || size != file.size || readable != file.readable) return file.path;
    }
    return {};
}

// The watched files' times and sizes now, so that a change held back is
// looked at again only when a file changes once more.
std::string PreviewSession::watchedStamps() const {
    std::string stamps;
    for (const WatchedFile& file : watched) {
        std::filesystem::file_time_type written;
        uintmax_t size = 0;
        bool readable = false;
        stat(file.path, written, size, readable);
        stamps += std::to_string(written.time_since_epoch().count()) + " " + std::to_string(size) +
                  (readable ? " readable\n" : " unreadable\n");
    }
    return stamps;
}

// Why the presentation on disk is not whole, or empty when it is: its script
// is missing, empty or ends inside a line, or a world or picture it names
// has a problem the last load did not find (a file that is half written).
std::string PreviewSession::brokenFile() const {
    std::vector<Finding> findings;
    std::vector<ReachedFile> reached;
    const FileBytes script = readWholeFile(scriptFile);
    if (!script.result.ok()) return std::string(scriptFile) + ": " + script.result.detail;
    if (script.size == 0) return std::string(scriptFile) + " is empty";
    if (script.data()[script.size - 1] != '\n' && scriptEndedLine)
        return std::string(scriptFile) + " ends inside a line";
    checkScript(scriptFile, false, findings, &reached, nullptr, shownFindingLimit);
    for (const Finding& finding : findings) {
        const auto known = [&](const Finding& last) { return last.message == finding.message; };
        if (finding.warning || std::any_of(lastFindings.begin(), lastFindings.end(), known)) continue;
        for (const ReachedFile& file : reached)
            if (file.path != scriptFile && finding.message.find(file.named) != std::string::npos) return finding.text();
    }
    return {};
}
