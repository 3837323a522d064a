// JPEG files become mipmapped OpenGL textures filed under small texture
// numbers: 0 font sheet, 1 render target, 2 "data/licht.jpg", 3 on loaded later.
#pragma once
#include "platform/gl.h"

#include "shared/texture_numbers.h"

#include <cstdint>

extern GLuint textureNames[textureTableSize];
extern int32_t lastTextureNumber;

struct ImageBuffer {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    unsigned char* pixels = nullptr;
};

// Pictures are named as the content names them and found as contentPath
// finds them. The number of the new texture, or 0 when the file could not be read.
int32_t loadTexture(const char* named);
bool loadJpegTexture(int32_t number, const char* named);
void createRenderTargetTexture(int32_t number, int32_t size);
void uploadImage(int32_t number, const ImageBuffer& image);
ImageBuffer* newImageBuffer(int32_t width, int32_t height, int32_t bytesPerPixel);
void freeImageBuffer(ImageBuffer* image);
