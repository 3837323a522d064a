// The presentation is composed for a 640 x 480 frame. At any other render
// size that frame's content is drawn into the largest 4:3 rectangle that fits
// the drawable, centred, with black bars on the other sides, and every length
// the drawing gives in pixels of the 640 x 480 frame (line widths, the blur's
// square, viewports) is multiplied by pixelScale().
#pragma once
#include <cstdint>

constexpr int32_t composedWidth = 640;
constexpr int32_t composedHeight = 480;

struct PictureArea {
    int32_t drawableWidth = composedWidth;  // the whole render size, bars included
    int32_t drawableHeight = composedHeight;
    int32_t x = 0;  // the picture's lower-left corner in the drawable
    int32_t y = 0;
    int32_t width = composedWidth;
    int32_t height = composedHeight;
};

// The largest centred 4:3 rectangle in a drawable of that size (at least one
// pixel on each side).
PictureArea fitPicture(int32_t drawableWidth, int32_t drawableHeight);

// The picture in the current drawable: resizeViewport (app/window.h) sets it
// and the frame loop hands it to each frame (media/frame_context.h).
const PictureArea& currentPicture();
void setCurrentPicture(const PictureArea& picture);

// Drawable pixels per pixel of the 640 x 480 frame in the current picture:
// its height / 480.
float pixelScale();
// The width for glLineWidth of a line `composedWidth` wide in the 640 x 480
// frame. Lines without antialiasing are drawn a whole number of pixels wide
// (2.2 as 2), so that whole width is what grows with the picture: the lines
// keep their proportion, and at 640 x 480 they are drawn as they always were.
float scaledLineWidth(float composedWidth);
