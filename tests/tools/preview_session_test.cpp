// h7 preview's session, driven in-process on the offscreen context: edits of
// the script, the maps and a world while it plays.
#include "support/frame_bytes.h"
#include "support/gl_test.h"
#include "app/window.h"
#include "support/mp3_fixture.h"
#include "tools/h7/preview/preview_session.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
// The bytes the sanitizer's allocator holds for the program now.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot = HELIX7_SOURCE_DIR;

class PreviewSessionTest : public GlTest {};

// An edit as an editor saves it: new contents and a later time stamp, even
// within the file system's time resolution.
void edit(const std::string& path, const std::string& text) {
    const fs::file_time_type before = fs::last_write_time(path);
    writeText(path, text);
    fs::last_write_time(path, before + std::chrono::seconds(1));
}

void replaceFile(const fs::path& from, const std::string& path) {
    const fs::file_time_type before = fs::last_write_time(path);
    fs::copy_file(from, path, fs::copy_options::overwrite_existing);
    fs::last_write_time(path, before + std::chrono::seconds(1));
}

std::string script(const char* colour) {
    return std::string("createScene 0 data/scene.h7w\n"
                       "createColorRGB 0 : ") + colour + "\n"
                       "useCamera 0 0 0\n"
                       "playScene 0 0 10\n"
                       "colorScreen 0 0.4 0 10\n";
}

// A presentation of the gallery world under a red colour screen, in the
// working directory; the directory.
std::string galleryPresentation(const std::string& name) {
    const std::string dir = makeDataDirectory(name);
    fs::copy_file(sourceRoot / "data/worlds/gallery.h7w", dir + "/data/scene.h7w");
    writeText(dir + "/data/errortest.qms", script("255 0 0"));
    EXPECT_EQ(chdir(dir.c_str()), 0);
    return dir;
}

// The frame at timeMs of the presentation as it is on disk, loaded afresh.
FrameBytes freshFrame(int64_t timeMs) {
    PreviewSession fresh(20);
    EXPECT_TRUE(fresh.load());
    fresh.seek(timeMs);
    fresh.drawNextFrame();
    return readFrameBytes();
}

// A reload happens behind the picture: the frame on screen stays until the
// next one is drawn, the loading screen never shows.
TEST_F(PreviewSessionTest, AReloadKeepsTheLastFrameOnTheScreen) {
    const std::string dir = galleryPresentation("preview-unseen");
    PreviewSession session(20);
    ASSERT_TRUE(session.load());
    session.seek(2000);
    session.drawNextFrame();
    presentFrame();
    glReadBuffer(GL_FRONT);
    const FrameBytes shown = readFrameBytes();
    edit(dir + "/data/errortest.qms", script("0 0 255"));
    ASSERT_TRUE(session.reloadIfChanged());
    // llvmpipe's front buffer after a swap is the frame give or take a few
    // pixels of the world's edges; the loading screen would replace it all.
    const FrameBytes after = readFrameBytes();
    ASSERT_EQ(after.size(), shown.size());
    size_t differing = 0;
    for (size_t i = 0; i < after.size(); i += 4)
        differing += std::memcmp(&after[i], &shown[i], 3) != 0;
    EXPECT_LT(differing, after.size() / 4 / 100) << "the old frame stays on the screen";
    glReadBuffer(GL_BACK);
}

// The gallery's map images are missing at first, and arrive as the second edit.
TEST_F(PreviewSessionTest, AnEditedColourLineMapsAndWorldShowInTheNextFrameAtTheSameTime) {
    const std::string dir = galleryPresentation("preview-reload");
    PreviewSession session(20);
    ASSERT_TRUE(session.load());
    session.seek(2000);
    session.drawNextFrame();
    const FrameBytes before = readFrameBytes();
    EXPECT_FALSE(session.reloadIfChanged()) << "nothing changed yet";

    edit(dir + "/data/errortest.qms", script("0 0 255"));
    ASSERT_TRUE(session.reloadIfChanged());
    EXPECT_EQ(session.nextFrameTimeMs(), 2050) << "goes on where it was";
    session.drawNextFrame();
    const FrameBytes blue = readFrameBytes();
    EXPECT_FALSE(sameFrame(blue, before));
    EXPECT_TRUE(sameFrame(blue, freshFrame(2050)));

    fs::copy(sourceRoot / "data/textures", dir + "/data/textures");
    ASSERT_TRUE(session.reloadIfChanged()) << "the worlds' map images are watched too";
    EXPECT_EQ(session.nextFrameTimeMs(), 2100);
    session.drawNextFrame();
    const FrameBytes mapped = readFrameBytes();
    EXPECT_FALSE(sameFrame(mapped, blue));
    EXPECT_TRUE(sameFrame(mapped, freshFrame(2100)));

    replaceFile(sourceRoot / "data/worlds/tunnel.h7w", dir + "/data/scene.h7w");
    ASSERT_TRUE(session.reloadIfChanged());
    EXPECT_EQ(session.nextFrameTimeMs(), 2150);
    session.drawNextFrame();
    const FrameBytes tunnel = readFrameBytes();
    EXPECT_FALSE(sameFrame(tunnel, mapped));
    EXPECT_TRUE(sameFrame(tunnel, freshFrame(2150)));
}

TEST_F(PreviewSessionTest, TheScriptsProblemsAreReportedAsFileAndLine) {
    const std::string dir = makeDataDirectory("preview-problems");
    writeText(dir + "/data/errortest.qms", "createColorRGB 0 : 1 2 3\nfadeScene 0 0 1\n");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    PreviewSession session(20);
    ASSERT_TRUE(session.load());
    ASSERT_EQ(session.findings().size(), 1u);
    EXPECT_EQ(session.findings()[0].text(), "data/errortest.qms:2: unknown keyword 'fadeScene'; the line is ignored");
}

// A script of a few hundred thousand wrong lines: the first findings are
// shown and the rest counted, on standard error and in memory alike.
TEST_F(PreviewSessionTest, TheFindingsShownAreTheFirstFiftyAndACount) {
    galleryPresentation("preview-findings");
    const auto heldAfterLoading = [](int wrongLines, PreviewSession& session, std::string& said) {
        std::string text = script("255 0 0");
        for (int i = 0; i < wrongLines; ++i) text += "this is no line of a script\n";
        writeText("data/errortest.qms", text);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(session.load());
        said = testing::internal::GetCapturedStderr();
#ifdef __SANITIZE_ADDRESS__
        return __sanitizer_get_current_allocated_bytes();
#else
        return size_t(0);
#endif
    };
    std::string said;
    PreviewSession none(20), few(20), many(20);
    heldAfterLoading(0, none, said);
    const size_t heldForFew = heldAfterLoading(20000, few, said);
    const size_t heldForMany = heldAfterLoading(200000, many, said);
    ASSERT_EQ(many.findings().size(), shownFindingLimit + 1);
    // The script's own findings (the world's maps are not there), then the wrong lines'.
    const size_t own = none.findings().size();
    ASSERT_LT(own, shownFindingLimit);
    EXPECT_EQ(many.findings()[own].text(), "data/errortest.qms:6: unknown keyword 'this'; the line is ignored");
    EXPECT_EQ(many.findings().back().text(), "data/errortest.qms: warning: and " +
                                                 std::to_string(200000 + own - shownFindingLimit) +
                                                 " more findings (h7 check lists them all)");
    EXPECT_LT(said.size(), 10000u) << "what standard error gets";
    // The timeline keeps an event slot of 48 bytes for each line, as the
    // player does; the findings of the 180 000 more lines would take more.
    if (heldForFew > 0) {
        EXPECT_LT(heldForMany - heldForFew, size_t(180000) * 100);
    }
}

}  // namespace
