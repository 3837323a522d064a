// Screenshots: the frame just presented, written as a binary PPM
// "image%03d.ppm" in the working directory, numbered in the order taken.
#pragma once
#include <cstdint>

extern int32_t screenshotCounter;  // the number of the next file

void saveScreenshot();
