// Screenshots: the frame just presented, written as a binary PPM
// "image%03d.ppm" in the working directory, numbered in the order taken.
// A file is written whole or not at all; one that cannot be written is said
// on standard error, and the number is used up all the same.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

extern int32_t screenshotCounter;  // the number of the next file

void saveScreenshot();

// The pieces of a screenshot, shared with the offline capture.
// "P6", the size and the maximum value 255, each ending in a line feed.
std::string ppmHeader(int width, int height);
// Reads width x height RGB pixels from the current read buffer into `rgb`
// (width x height x 3 bytes), top row first.
void readFrame(unsigned char* rgb, int width, int height);
// The same rows as OpenGL gives them, bottom row first, without turning them.
void readFrameBottomRowFirst(unsigned char* rgb, int width, int height);
// Bottom row first in RGBA, 4 bytes a pixel (the fourth is not the picture's):
// the format OpenGL reads back fastest, for the capture's every frame.
void readFrameRgbaBottomRowFirst(unsigned char* rgba, int width, int height);
