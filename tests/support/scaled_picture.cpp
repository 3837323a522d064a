/*
 * Reads pictures, shrinks the larger one and measures how far two of them differ. The usual path
 * is readPpm, boxFilterDown for the large picture, comparePictures with the small one, and
 * describe to put the numbers into one line. The functions find a byte at (row * width + column) *
 * 3 + channel, so rows must follow each other without padding.
 */
#include "support/scaled_picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

RgbPicture readPpm(const std::string& path, std::string& error) {
    RgbPicture picture;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    int maximum = 0;
    // fgetc takes the single newline after 255. A blank at the end of the format would skip all
    // white space there, and with it first pixel bytes such as 10 or 32.
    if (!file || std::fscanf(file.get(), "P6 %d %d %d", &picture.width, &picture.height, &maximum) != 3 ||
        maximum != 255 || picture.width <= 0 || picture.height <= 0 || std::fgetc(file.get()) != '\n') {
        error = path + ": not a binary PPM with 8-bit channels";
        return {};
    }
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
    if (std::fread(picture.rgb.data(), 1, picture.rgb.size(), file.get()) != picture.rgb.size()) {
        error = path + ": cut short";
        return {};
    }
    return picture;
}

// The caller keeps the rectangle inside the source, which must reach x + width * factor columns
// and y + height * factor rows.
RgbPicture boxFilterDown(const RgbPicture& large, int x, int y, int width, int height, int factor) {
    RgbPicture small{width, height, std::vector<unsigned char>(size_t(width) * size_t(height) * 3)};
    const int boxArea = factor * factor;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        const size_t at = (size_t(y + row * factor + dy) * size_t(large.width) +
                                           size_t(x + column * factor + dx)) * 3 + size_t(channel);
                        sum += large.rgb[at];
                    }
                // Half the box is added so that the division rounds to the nearest: with factor 2
                // a sum of 10 gives (10 + 2) / 4 = 3.
                small.rgb[(size_t(row) * size_t(width) + size_t(column)) * 3 + size_t(channel)] =
                    static_cast<unsigned char>((sum + boxArea / 2) / boxArea);
            }
    return small;
}

// Both pictures are indexed by the size of a, and the means divide by its pixel count, so neither
// may be empty.
PictureDifference comparePictures(const RgbPicture& a, const RgbPicture& b) {
    PictureDifference difference;
    const size_t pixels = size_t(a.width) * size_t(a.height);
    double sums[3] = {0, 0, 0};
    size_t over16 = 0;
    for (size_t pixel = 0; pixel < pixels; ++pixel) {
        int worst = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const int d = std::abs(int(a.rgb[pixel * 3 + channel]) - int(b.rgb[pixel * 3 + channel]));
            sums[channel] += d;
            if (d > worst) worst = d;
        }
        // The worst channel decides, so a pixel off in all three counts once.
        if (worst > 16) ++over16;
        if (worst > difference.largest) difference.largest = worst;
    }
    for (int channel = 0; channel < 3; ++channel) difference.meanAbsolute[channel] = sums[channel] / double(pixels);
    difference.shareOver16 = double(over16) / double(pixels);

    constexpr int block = 16;
    double blockSum = 0;
    int blockCount = 0;
    // Whole blocks only: 640 x 480 makes 40 x 30. A rest under 16 pixels wide or high counts in
    // the pixel figures alone.
    for (int top = 0; top + block <= a.height; top += block)
        for (int left = 0; left + block <= a.width; left += block)
            for (int channel = 0; channel < 3; ++channel) {
                int sumA = 0, sumB = 0;
                for (int y = top; y < top + block; ++y)
                    for (int x = left; x < left + block; ++x) {
                        const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 3 + size_t(channel);
                        sumA += a.rgb[at];
                        sumB += b.rgb[at];
                    }
                // The sums are subtracted, not the pixels, so a line moved by one row within its
                // block gives 0 here.
                const double d = std::abs(sumA - sumB) / double(block * block);
                blockSum += d;
                ++blockCount;
                if (d > difference.largestBlockDifference) difference.largestBlockDifference = d;
            }
    // A picture under 16 pixels in either direction has no block, and the mean stays 0.
    if (blockCount) difference.meanBlockDifference = blockSum / blockCount;
    return difference;
}

std::string describe(const PictureDifference& difference) {
    char text[160];
    std::snprintf(text, sizeof text, "R %.2f G %.2f B %.2f, %.2f %% over 16, at most %d; blocks %.2f, at most %.1f",
                  difference.meanAbsolute[0], difference.meanAbsolute[1], difference.meanAbsolute[2],
                  100.0 * difference.shareOver16, difference.largest, difference.meanBlockDifference,
                  difference.largestBlockDifference);
    return text;
}
