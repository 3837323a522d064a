#include "media/screenshot.h"

#include "shared/picture_area.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

int32_t screenshotCounter = 0;

void writePpmHeader(std::FILE* file, int width, int height) { std::fprintf(file, "P6\n%d %d\n255\n", width, height); }

void readFrameBottomRowFirst(unsigned char* rgb, int width, int height) {
    // Rows are packed without padding: under the default alignment of 4 a row
    // of width x 3 bytes would be padded and the last rows written past `rgb`.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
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
    std::FILE* file = std::fopen(name, "wb");
    if (!file) return;
    // The whole drawable as rendered, bars included.
    const int width = pictureArea.drawableWidth;
    const int height = pictureArea.drawableHeight;
    writePpmHeader(file, width, height);
    const size_t size = size_t(width) * size_t(height) * 3;
    auto* pixels = static_cast<unsigned char*>(std::calloc(size, 1));
    if (!pixels) {
        std::fclose(file);
        return;
    }
    readFrame(pixels, width, height);
    std::fwrite(pixels, 1, size, file);
    std::free(pixels);
    std::fclose(file);
}
