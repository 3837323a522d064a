// Frames as the video encoder takes them: planar YUV 4:2:0, the Y plane then
// Cb then Cr, each top row first, in studio range (Y 16 to 235, chroma 16 to
// 240) with the BT.601 matrix; each chroma sample is the mean of its 2 x 2
// pixels' colours. Converting here costs less than ffmpeg's scaler and halves
// the bytes that go through ffmpeg's pipe.
#pragma once
#include <cstddef>

size_t yuv420Bytes(int width, int height);

// `rgba`: width x height x 4 bytes, bottom row first, as OpenGL reads them
// (the fourth byte of a pixel is ignored); width and height even. `yuv`
// takes yuv420Bytes(width, height) bytes.
void convertToYuv420(const unsigned char* rgba, int width, int height, unsigned char* yuv);
