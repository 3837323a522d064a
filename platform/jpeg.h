// JPEG decoding over libjpeg-turbo: the picture's header, and its pixels as
// 8-bit RGB rows stored bottom row first (texture row 0 is the picture's
// bottom). Damaged or truncated files fail cleanly: libjpeg's errors come back
// here instead of ending the process.
#pragma once

namespace platform {

struct JpegHeader {
    int width = 0;
    int height = 0;    // 0 when the file is missing or its header cannot be read
    int channels = 0;  // 1 grey, 3 colour, 4 CMYK
};

JpegHeader readJpegHeader(const char* path);

// Decodes the file into `rgb`, which holds width x height x 3 bytes for the
// size its header reported. Grey pictures come out as grey RGB. False when the
// file changed size, cannot be converted to RGB, ends early or is damaged; the
// buffer's content is then meaningless.
bool decodeJpeg(const char* path, unsigned char* rgb, int width, int height);

}  // namespace platform
