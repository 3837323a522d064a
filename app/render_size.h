// The size the presentation renders at, as the player's --size and h7
// capture --size give it: "WIDTHxHEIGHT" in pixels.
#pragma once
#include <cstdint>
#include <string>

struct RenderSize {
    int32_t width = 0;
    int32_t height = 0;
};

constexpr RenderSize smallestRenderSize{320, 240};
constexpr RenderSize largestRenderSize{7680, 4320};

// Reads "WIDTHxHEIGHT" (decimal digits only) within the smallest and largest
// sizes; false with the reason in `error`.
bool parseRenderSize(const char* text, RenderSize& size, std::string& error);
