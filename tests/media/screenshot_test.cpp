/*
 * Draws known colours into the back buffer, saves them with saveScreenshot and compares the PPM
 * file byte by byte; one test calls readFrame directly on a guarded buffer. Files are written to
 * the working directory under a name built from screenshotCounter, so the tests that save first
 * enter a directory of their own and set the counter to 0. OpenGL counts rows from the bottom
 * while the file starts at the top, so the expected colours are in reverse row order.
 */
#include "media/screenshot.h"

#include "app/window.h"

#include "support/gl_test.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty vector,
// which the callers' size assertions catch before they index into it.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class ScreenshotTest : public GlTest {};

TEST_F(ScreenshotTest, FileHoldsTheFrameUprightWithTheExactHeader) {
    const std::string dir = testDirectory() + "shots";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Top half red, bottom half green in the back buffer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Scissor coordinates start at the bottom left, so rows 240 to 479 are the upper half. The
    // whole buffer was cleared green first, and this second clear overwrites only that half.
    glScissor(0, 240, 640, 240);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    screenshotCounter = 0;
    saveScreenshot();
    const std::vector<unsigned char> file = readBytes("image000.ppm");
    const std::string header = "P6\n640 480\n255\n";
    // 640 x 480 pixels of 3 bytes make 921600, so there is no padding between rows and nothing
    // after the last one.
    ASSERT_EQ(file.size(), header.size() + 921600);
    EXPECT_EQ(std::string(file.begin(), file.begin() + long(header.size())), header);
    const unsigned char* first = file.data() + header.size();
    // Skipping 479 rows of 1920 bytes reaches the first pixel of the bottom row.
    const unsigned char* last = first + 479 * 640 * 3;
    EXPECT_TRUE(near({first[0], first[1], first[2]}, {255, 0, 0}, 0)) << "the top row comes first";
    EXPECT_TRUE(near({last[0], last[1], last[2]}, {0, 255, 0}, 0));
}

TEST_F(ScreenshotTest, NumbersAdvanceAlsoWhenTheFileCannotBeWritten) {
    const std::string dir = testDirectory() + "numbers";
    const std::string gone = dir + "/gone";
    std::filesystem::create_directories(gone);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    screenshotCounter = 0;
    saveScreenshot();
    // A working directory that no longer exists: nothing can be created in it.
    ASSERT_EQ(chdir(gone.c_str()), 0);
    // The directory is removed while the process stands in it, which Linux permits; creating a
    // file there afterwards fails with the reason expected below.
    std::filesystem::remove(gone);
    ::testing::internal::CaptureStderr();
    saveScreenshot();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "helix7: screenshot image001.ppm not written: No such file or directory\n");
    // Back to a directory that exists, both for the third save and because the checks below use
    // relative names.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    saveScreenshot();
    EXPECT_TRUE(std::filesystem::exists("image000.ppm"));
    EXPECT_FALSE(std::filesystem::exists("image001.ppm"));
    EXPECT_TRUE(std::filesystem::exists("image002.ppm"));
    EXPECT_FALSE(std::filesystem::exists("image002.ppm.part")) << "the temporary name is gone";
    // The failed save also used up its number: 0, 1 and 2 are taken, so 3 is next.
    EXPECT_EQ(screenshotCounter, 3);
}

TEST_F(ScreenshotTest, AnOddWidthIsReadRowByRowWithoutWritingPastTheBuffer) {
    // 7 pixels of 3 bytes make rows of 21 bytes, which a pack alignment of 4
    // would pad to 24. Each of the three rows has its own colour.
    constexpr int width = 7, height = 3;
    const Rgb rows[height] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};  // bottom row first
    glEnable(GL_SCISSOR_TEST);
    for (int y = 0; y < height; ++y) {
        // A scissor one pixel high confines each clear to a single row, with y = 0 at the bottom.
        glScissor(0, y, width, 1);
        glClearColor(rows[y].r / 255.0f, rows[y].g / 255.0f, rows[y].b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    constexpr size_t frameBytes = size_t(width) * height * 3;
    constexpr unsigned char guard = 0xAB;
    // The frame takes 7 x 3 x 3 = 63 bytes. Rows padded to 24 would end at 24 + 24 + 21 = 69, six
    // bytes into the guard, so 16 guard bytes are enough to show it.
    std::vector<unsigned char> buffer(frameBytes + 16, guard);
    readFrame(buffer.data(), width, height);

    for (size_t i = frameBytes; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], guard) << "written past the frame at " << i;
    for (int row = 0; row < height; ++row) {
        // Row 0 of the result is rows[2], blue, and row 2 is rows[0], red.
        const Rgb expected = rows[height - 1 - row];  // the top row comes first
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = buffer.data() + (size_t(row) * width + x) * 3;
            EXPECT_TRUE(near({p[0], p[1], p[2]}, expected, 0)) << "row " << row << ", pixel " << x;
        }
    }
    // 4 is OpenGL's initial pack alignment. Other pixel reads depend on this state, so readFrame
    // must put it back after changing it.
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the pack alignment is left as it was";
}

class SizedScreenshotTest : public SizedGlTest {};

// The file has the rendered size, bars and all.
TEST_F(SizedScreenshotTest, IsWrittenAtTheRenderedSize) {
    renderAtSize(1280, 720);
    const std::string dir = testDirectory() + "sized";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Must follow the full white clear: it blackens the columns beside the picture, which the
    // white would otherwise cover.
    clearBars();
    screenshotCounter = 0;
    saveScreenshot();
    const std::vector<unsigned char> file = readBytes("image000.ppm");
    const std::string header = "P6\n1280 720\n255\n";
    ASSERT_EQ(file.size(), header.size() + 1280 * 720 * 3);
    EXPECT_EQ(std::string(file.begin(), file.begin() + long(header.size())), header);
    // The picture is 960 x 720 from column 160: a black bar, then white.
    const unsigned char* row = file.data() + header.size();
    // Column 159 is the last of the left bar, 160 the first of the picture, and 160 + 960 = 1120
    // the first of the right bar. A shift of one column in either direction fails here.
    EXPECT_TRUE(near({row[159 * 3], row[159 * 3 + 1], row[159 * 3 + 2]}, {0, 0, 0}, 0));
    EXPECT_TRUE(near({row[160 * 3], row[160 * 3 + 1], row[160 * 3 + 2]}, {255, 255, 255}, 0));
    EXPECT_TRUE(near({row[1120 * 3], row[1120 * 3 + 1], row[1120 * 3 + 2]}, {0, 0, 0}, 0));
}
