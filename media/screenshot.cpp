#include "media/screenshot.h"

#include "media/picture_area.h"
#include "platform/file_write.h"

#include "platform/gl.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

int32_t screenshotCounter = 0;

std::string ppmHeader(int width, int height) {
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
}


namespace {

void readPixels(GLenum format, unsigned char* pixels, int width, int height) {
    // Rows are packed without padding: under the default alignment of 4 a row
    // of width x 3 bytes would be padded and the last rows written past the end.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

}  // namespace

void readFrameBottomRowFirst(unsigned char* rgb, int width, int height) { readPixels(GL_RGB, rgb, width, height); }

void readFrameRgbaBottomRowFirst(unsigned char* rgba, int width, int height) {
    readPixels(GL_RGBA, rgba, width, height);
}

void readFrame(unsigned char* rgb, int width, int height) {
    readFrameBottomRowFirst(rgb, width, height);
    // OpenGL gives the bottom row first; files and videos start at the top.
    const size_t rowBytes = size_t(width) * 3;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgb + size_t(top) * rowBytes, rgb + size_t(top + 1) * rowBytes, rgb + size_t(bottom) * rowBytes);
}

void saveScreenshot() {
    // The number is used up even when the file cannot be written.
    const int32_t number = screenshotCounter++;
    char name[32];
    std::snprintf(name, sizeof name, "image%03d.ppm", number);
    // The whole drawable as rendered, bars included.
    const int width = currentPicture().drawableWidth;
    const int height = currentPicture().drawableHeight;
    std::string reason = "out of memory";
    try {
        std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
        readFrame(pixels.data(), width, height);
        const std::string_view raster(reinterpret_cast<const char*>(pixels.data()), pixels.size());
        if (platform::writeWholeFile(name, {ppmHeader(width, height), raster}, reason)) return;
    } catch (const std::bad_alloc&) {
    }
    std::fprintf(stderr, "helix7: screenshot %s not written: %s\n", name, reason.c_str());
}
