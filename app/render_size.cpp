#include "app/render_size.h"

#include <cctype>

namespace {

// Reads the digits at `text` as a number up to `limit` and moves past them;
// false when there is no digit or the number is larger.
bool readNumber(const char*& text, int32_t limit, int32_t& number) {
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > limit) value = int64_t(limit) + 1;  // stays out of range without overflowing
    }
    number = int32_t(value);
    return true;
}

}  // namespace

bool parseRenderSize(const char* text, RenderSize& size, std::string& error) {
    const char* at = text;
    RenderSize parsed;
    const bool wellFormed = readNumber(at, largestRenderSize.width, parsed.width) && *at++ == 'x' &&
                            readNumber(at, largestRenderSize.height, parsed.height) && *at == '\0';
    if (!wellFormed) {
        error = std::string("bad size '") + text + "': expected WIDTHxHEIGHT, for example 1920x1080";
        return false;
    }
    if (parsed.width < smallestRenderSize.width || parsed.width > largestRenderSize.width ||
        parsed.height < smallestRenderSize.height || parsed.height > largestRenderSize.height) {
        error = std::string("size ") + text + " out of range: from " + std::to_string(smallestRenderSize.width) + "x" +
                std::to_string(smallestRenderSize.height) + " to " + std::to_string(largestRenderSize.width) + "x" +
                std::to_string(largestRenderSize.height);
        return false;
    }
    size = parsed;
    return true;
}
