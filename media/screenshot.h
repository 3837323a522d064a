// Screenshots: the frame just presented, written as a binary PPM
// "image%03d.ppm" in the working directory, numbered in the order taken.
#pragma once
#include <cstdint>
#include <cstdio>

extern int32_t screenshotCounter;  // the number of the next file

void saveScreenshot();

// The pieces of a screenshot, shared with the offline capture.
// "P6", the size and the maximum value 255, each ending in a line feed.
void writePpmHeader(std::FILE* file, int width, int height);
// Reads width x height RGB pixels from the current read buffer into `rgb`
// (width x height x 3 bytes), top row first.
void readFrame(unsigned char* rgb, int width, int height);
// The same rows as OpenGL gives them, bottom row first, without turning them.
void readFrameBottomRowFirst(unsigned char* rgb, int width, int height);
