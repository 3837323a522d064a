/*
 * Paints a 32 x 32 ARGB picture into a local array, wraps it in an SDL surface and hands that to
 * the window, which keeps its present icon when no surface can be made.
 */
#include "platform/sdl/icon.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>

namespace platform {

void setWindowIcon(SDL_Window* window) {
    constexpr int size = 32;
    uint32_t pixels[size * size];
    for (int y = 0; y < size; ++y) {
        // Two sine strands half a turn apart, the nearer one brighter.
        double phase = y * 2.0 * M_PI / 16.0;
        // Row 4 has sine 1, so A lands on column 26 and B on 6, the widest they get.
        int strandA = int(std::lround(15.5 + 10.0 * std::sin(phase)));
        int strandB = int(std::lround(15.5 - 10.0 * std::sin(phase)));
        bool aInFront = std::cos(phase) > 0.0;
        for (int x = 0; x < size; ++x) {
            uint32_t colour = 0xFF101828;
            if (y % 4 == 0 && x > std::min(strandA, strandB) && x < std::max(strandA, strandB)) colour = 0xFF406080;
            if (std::abs(x - strandA) <= 1) colour = aInFront ? 0xFF40E0FF : 0xFF2070A0;
            if (std::abs(x - strandB) <= 1 && (!aInFront || std::abs(x - strandA) > 1)) colour = aInFront ? 0xFF2070A0 : 0xFF40E0FF;
            pixels[y * size + x] = colour;
        }
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    // The surface only borrows the local pixels; SDL has made its own copy for the window by now.
    SDL_FreeSurface(icon);
}

}  // namespace platform
