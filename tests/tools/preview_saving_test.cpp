// h7 preview while an editor saves: in place, by renaming a new file over the
// old one, or by deleting the old file and writing the new one. Whatever a
// look at the files catches on the way, the picture is the last good
// presentation's or the new one's, never a broken one's; and a thousand
// reloads leave nothing behind.
#include "platform/gl.h"
#include "support/frame_bytes.h"
#include "support/gl_test.h"
#include "support/mp3_fixture.h"
#include "tools/h7/preview/preview_session.h"
#include "tools/h7_run.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
// The bytes the sanitizer's allocator holds for the program now.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot = HELIX7_SOURCE_DIR;

class PreviewSavingTest : public GlTest {};

// World 0 played from `start` seconds on (the session test's show).
std::string script(const char* start) {
    return "createScene 0 data/scene.h7w\ncreateColorRGB 0 : 255 0 0\nuseCamera 0 0 0\nplayScene 0 " +
           std::string(start) + " 10\ncolorScreen 0 0.4 0 10\n";
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes `bytes` at `path` with a time stamp later than any before, as a
// save within the file system's time resolution still shows.
void writeLater(const fs::path& path, const std::string& bytes) {
    static int saves = 0;
    std::ofstream(path, std::ios::binary) << bytes;
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(++saves));
}

struct SaveStep {
    const char* what;
    std::function<void(const fs::path& data)> save;
    bool whole;  // the presentation on disk is whole after this step
};

struct SavingCase {
    const char* way;
    std::vector<SaveStep> steps;
};

// A red sky over the gallery world with its maps, made the current folder.
std::string galleryShow(const std::string& name) {
    const std::string dir = makeDataDirectory(name);
    fs::copy_file(sourceRoot / "data/worlds/gallery.h7w", dir + "/data/scene.h7w");
    fs::copy(sourceRoot / "data/textures", dir + "/data/textures");
    writeText(dir + "/data/errortest.qms", script("0"));
    fs::current_path(dir);
    return dir;
}

// The frame at 2000 ms of the session, as it now stands.
FrameBytes frameAt2000(PreviewSession& session) {
    session.seek(2000);
    session.drawNextFrame();
    return readFrameBytes();
}

// The frame at 2000 ms of the presentation on disk, loaded afresh.
FrameBytes freshFrameAt2000() {
    PreviewSession fresh(20);
    EXPECT_TRUE(fresh.load());
    return frameAt2000(fresh);
}

TEST_F(PreviewSavingTest, EveryFrameShowsTheLastGoodPresentationOrTheNewOneWhicheverWayItIsSaved) {
    const std::string tunnel = bytesOf(sourceRoot / "data/worlds/tunnel.h7w");
    const std::string later = script("5");
    const std::vector<SavingCase> cases = {
        {"in place, the world",
         {{"the first half of the new world",
           [&](const fs::path& data) { writeLater(data / "scene.h7w", tunnel.substr(0, tunnel.size() / 2)); }, false},
          {"the whole new world", [&](const fs::path& data) { writeLater(data / "scene.h7w", tunnel); }, true}}},
        {"in place, the script",
         {{"the script cut inside a line",
           [&](const fs::path& data) { writeLater(data / "errortest.qms", later.substr(0, later.size() - 4)); }, false},
          {"the whole script", [&](const fs::path& data) { writeLater(data / "errortest.qms", later); }, true}}},
        {"renamed over",
         {{"the new world renamed over the old",
           [&](const fs::path& data) {
               writeLater(data / "scene.h7w.new", tunnel);
               fs::rename(data / "scene.h7w.new", data / "scene.h7w");
           },
           true}}},
        {"deleted, then written",
         {{"the script deleted", [](const fs::path& data) { fs::remove(data / "errortest.qms"); }, false},
          {"an empty script", [](const fs::path& data) { writeLater(data / "errortest.qms", ""); }, false},
          {"the whole script", [&](const fs::path& data) { writeLater(data / "errortest.qms", later); }, true}}},
    };
    for (const SavingCase& c : cases) {
        const std::string dir = galleryShow("preview-saving");
        PreviewSession session(20);
        ASSERT_TRUE(session.load());
        const FrameBytes lastGood = frameAt2000(session);
        for (const SaveStep& step : c.steps) {
            SCOPED_TRACE(std::string(c.way) + ": " + step.what);
            step.save(fs::path(dir) / "data");
            EXPECT_EQ(session.reloadIfChanged(), step.whole);
            EXPECT_FALSE(session.reloadIfChanged()) << "the same state of the files is looked at once";
            const FrameBytes shown = frameAt2000(session);
            if (step.whole) {
                EXPECT_FALSE(sameFrame(shown, lastGood)) << "the new presentation differs from the old";
                EXPECT_TRUE(sameFrame(shown, freshFrameAt2000()));
            } else {
                EXPECT_TRUE(sameFrame(shown, lastGood));
            }
        }
    }
}

// A new problem in a line of the script, not a file half there, still
// reloads, and is said.
TEST_F(PreviewSavingTest, AScriptLineWithAProblemStillReloads) {
    const std::string dir = galleryShow("preview-saving-problem");
    PreviewSession session(20);
    ASSERT_TRUE(session.load());
    writeLater(fs::path(dir) / "data/errortest.qms", script("5") + "fadeScene 0 0 1\n");
    EXPECT_TRUE(session.reloadIfChanged());
    ASSERT_FALSE(session.findings().empty());
    EXPECT_EQ(session.findings().back().text(),
              "data/errortest.qms:6: unknown keyword 'fadeScene'; the line is ignored");
}

// While it lives, the process reads only what the files' modes let it read,
// as an author's does: root is otherwise let through by its capabilities.
class ModesHold {
public:
    ModesHold() {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header, saved);
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[0].effective &= ~(1u << capability);
        syscall(SYS_capset, &header, reduced);
    }
    ~ModesHold() { syscall(SYS_capset, &header, saved); }
    ModesHold(const ModesHold&) = delete;
    ModesHold& operator=(const ModesHold&) = delete;

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
};

// A file that becomes unreadable is noticed and the last good presentation
// stays, whatever else is saved meanwhile; once it can be read again the
// preview reloads by itself, with what was saved, without another save.
TEST_F(PreviewSavingTest, AFileThatBecomesUnreadableAndReadableAgainIsNoticedEachTime) {
    const ModesHold modes;
    const std::string tunnel = bytesOf(sourceRoot / "data/worlds/tunnel.h7w");
    const struct {
        const char* unreadable;
        const char* saved;  // meanwhile
        std::string bytes;
    } cases[] = {{"scene.h7w", "errortest.qms", script("5")}, {"errortest.qms", "scene.h7w", tunnel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unreadable);
        const fs::path data = fs::path(galleryShow("preview-modes")) / "data";
        PreviewSession session(20);
        ASSERT_TRUE(session.load());
        const FrameBytes lastGood = frameAt2000(session);
        fs::permissions(data / c.unreadable, fs::perms::none);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(session.reloadIfChanged());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Permission denied; showing the last good presentation until it is whole"),
                  std::string::npos) << said;
        EXPECT_NE(said.find(c.unreadable), std::string::npos) << said;
        writeLater(data / c.saved, c.bytes);
        EXPECT_FALSE(session.reloadIfChanged()) << "held back while a file cannot be read";
        EXPECT_TRUE(sameFrame(frameAt2000(session), lastGood));
        fs::permissions(data / c.unreadable, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(session.reloadIfChanged()) << "readable again, with no other save";
        const FrameBytes shown = frameAt2000(session);
        EXPECT_TRUE(sameFrame(shown, freshFrameAt2000()));
        EXPECT_FALSE(sameFrame(shown, lastGood)) << "what was saved meanwhile shows";
    }
}

// Loads and draws a tiny presentation again and again: the bytes held after
// the first hundred reloads stay what they are through the next nine
// hundred (LeakSanitizer looks for unreachable blocks as the test ends).
TEST_F(PreviewSavingTest, AThousandReloadsLeaveNothingBehind) {
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer build counts the bytes held";
#else
    const std::string dir = makeDataDirectory("preview-reloads");
    const fs::path scriptPath = fs::path(dir) / "data/errortest.qms";
    writeText(scriptPath.string(), "createColorRGB 0 : 255 0 0\ncolorScreen 0 0 0 10\n");
    fs::current_path(dir);
    PreviewSession session(20);
    ASSERT_TRUE(session.load());
    size_t heldAfterWarmUp = 0;
    for (int reload = 1; reload <= 1000; ++reload) {
        writeLater(scriptPath, "createColorRGB 0 : " + std::to_string(reload % 256) + " 0 0\ncolorScreen 0 0 0 10\n");
        ASSERT_TRUE(session.reloadIfChanged()) << "reload " << reload;
        session.drawNextFrame();
        // As presenting the frame would: the driver lets go of what it queued.
        glFinish();
        if (reload == 100) heldAfterWarmUp = __sanitizer_get_current_allocated_bytes();
    }
    const size_t held = __sanitizer_get_current_allocated_bytes();
    EXPECT_LT(held, heldAfterWarmUp + 64 * 1024)
        << "bytes held grew by " << (held - heldAfterWarmUp) << " over 900 reloads";
#endif
}

}  // namespace
