#include "media/screenshot.h"

#include "app/display_options.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

int32_t screenshotCounter = 0;

void saveScreenshot() {
    // The number is used up even when the file cannot be written.
    const int32_t number = screenshotCounter++;
    char name[32];
    std::snprintf(name, sizeof name, "image%03d.ppm", number);
    std::FILE* file = std::fopen(name, "wb");
    if (!file) return;
    const int width = displayOptions.width;
    const int height = displayOptions.height;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    const size_t rowBytes = size_t(width) * 3;
    auto* pixels = static_cast<unsigned char*>(std::calloc(rowBytes * size_t(height), 1));
    if (!pixels) {
        std::fclose(file);
        return;
    }
    // Rows of 640 x 3 bytes need no padding under the default pack alignment of 4.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    // OpenGL gives the bottom row first; the file starts at the top.
    for (int row = height - 1; row >= 0; --row) std::fwrite(pixels + size_t(row) * rowBytes, 1, rowBytes, file);
    std::free(pixels);
    std::fclose(file);
}
