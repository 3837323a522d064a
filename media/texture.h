// JPEG files become mipmapped OpenGL textures filed under small texture
// numbers (media/presentation_files.h): the fixed ones, then those loaded later.
#pragma once
#include "platform/gl.h"

#include "media/presentation_files.h"
#include "platform/load_result.h"

#include <cstdint>

extern GLuint textureNames[textureTableSize];
extern int32_t lastTextureNumber;

// The OpenGL name filed under a texture number; a number outside the table
// names no texture (0) rather than reading past it.
unsigned textureNameOf(int32_t number);

struct ImageBuffer {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    unsigned char* pixels = nullptr;
};

// Pictures are named as the content names them and found as contentPath
// finds them. The number of the new texture, or 0 when the file could not be read.
int32_t loadTexture(const char* named);
// Files the picture under `number`. A number outside the table and a picture
// over the size limit are also told on the console; any failure leaves the
// number as it was.
LoadResult loadJpegTexture(int32_t number, const char* named);
void createRenderTargetTexture(int32_t number, int32_t size);
void uploadImage(int32_t number, const ImageBuffer& image);
ImageBuffer* newImageBuffer(int32_t width, int32_t height, int32_t bytesPerPixel);
void freeImageBuffer(ImageBuffer* image);
