// Comparing a picture rendered at a larger size with the one rendered at
// 640 x 480: the large one's 4:3 picture, box-filtered down by a whole factor,
// against the small one, channel by channel.
#pragma once
#include <string>
#include <vector>

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width x height x 3 bytes, rows without padding
};

// A binary PPM as the capture and the screenshots write it; an empty picture
// (with the reason in `error`) when the file cannot be read as one.
RgbPicture readPpm(const std::string& path, std::string& error);

// The rectangle of `width` x `height` pixels whose first pixel is (x, y),
// each output pixel the mean of a factor x factor box.
RgbPicture boxFilterDown(const RgbPicture& large, int x, int y, int width, int height, int factor);

// Per pixel, and over 16 x 16 blocks: a fine pattern a fraction of a pixel
// apart (the interlace lines) differs much pixel by pixel and little in the
// blocks' means, while a line of the wrong width, a misplaced picture or a
// wrong blur square changes the means too.
struct PictureDifference {
    double meanAbsolute[3] = {0, 0, 0};  // per channel, in steps of 1/255
    double shareOver16 = 0;              // of pixels with a channel off by more than 16
    int largest = 0;                     // the largest difference of a channel
    double meanBlockDifference = 0;      // of the blocks' mean colours, over all channels
    double largestBlockDifference = 0;
};

// Both pictures must have the same size.
PictureDifference comparePictures(const RgbPicture& a, const RgbPicture& b);

// "R 0.12 G 0.10 B 0.08, 0.41 % over 16, at most 97; blocks 0.30, at most 4.1"
std::string describe(const PictureDifference& difference);
