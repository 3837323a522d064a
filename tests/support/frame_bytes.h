// Whole pictures of the 640 x 480 window as bytes, for tests that compare two
// ways of drawing the same frame.
#pragma once
#include <gtest/gtest.h>

#include <vector>

// RGBA, bottom row first, from the current read buffer.
using FrameBytes = std::vector<unsigned char>;

FrameBytes readFrameBytes();

// Success when both pictures are identical byte for byte; otherwise says how
// many pixels differ and where the first one is.
::testing::AssertionResult sameFrame(const FrameBytes& actual, const FrameBytes& expected);
