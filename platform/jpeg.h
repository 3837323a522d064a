// JPEG decoding over libjpeg-turbo (on Windows the Windows Imaging
// Component, platform/win32/jpeg.cpp): the picture's header, and its pixels as
// 8-bit RGB rows stored bottom row first (texture row 0 is the picture's
// bottom). Damaged or truncated files fail cleanly: libjpeg's errors come back
// here instead of ending the process. A file that lacks only its end-of-image
// marker decodes, as other viewers show it (on Windows only a baseline one:
// WIC refuses such a progressive file).
#pragma once

namespace platform {

// The largest width and height decoded, whatever a header announces (a few
// hundred bytes can announce 65500 x 65500). A fixed limit rather than the
// OpenGL maximum keeps the answer the same with and without a context; larger
// maxima are rare and a bigger picture would only be scaled down. At the
// limit a texture load holds about 1 GiB at its peak: the decoded RGB rows,
// the RGBA image and the power-of-two mipmap levels (at most 8192 on a side,
// since the mipmap builder rounds each side to the nearest power of two).
constexpr int jpegSideLimit = 8192;

struct JpegHeader {
    int width = 0;
    int height = 0;    // 0 when the file is missing or its header cannot be read
    int channels = 0;  // 1 grey, 3 colour, 4 CMYK

    bool withinLimit() const { return width <= jpegSideLimit && height <= jpegSideLimit; }
};

JpegHeader readJpegHeader(const char* path);

// Decodes the file into `rgb`, which holds width x height x 3 bytes for the
// size its header reported. Grey pictures come out as grey RGB. False when the
// file changed size, is larger than the limit, cannot be converted to RGB,
// ends before every row decoded or is damaged; the buffer's content is then
// meaningless.
bool decodeJpeg(const char* path, unsigned char* rgb, int width, int height);

}  // namespace platform
