// The texture table and the JPEG loader behind it.
#include "media/texture.h"

#include "media/content_path.h"
#include "media/host.h"
#include "platform/jpeg.h"
#include "platform/message_box.h"

#include "platform/gl.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// As a global the table starts out all zero, so a number that nothing has filled yet gives 0, the
// same answer textureNameOf gives for a number outside the table.
GLuint textureNames[textureTableSize];
int32_t lastTextureNumber = 0;

unsigned textureNameOf(int32_t number) {
    return number >= 0 && number < textureTableSize ? textureNames[number] : 0;
}

// Only success or failure survives here: the LoadResult with its reason is dropped, so a caller
// that needs the reason calls loadJpegTexture itself.
int32_t loadTexture(const char* named) {
    lastTextureNumber += 1;
    int32_t number = lastTextureNumber;
    return loadJpegTexture(number, named).ok() ? number : 0;
}

// The checks run from cheap to costly: number, header, size limit, then memory and decoding.
// OpenGL is touched only by uploadImage near the end, so every early return leaves the table entry
// alone.
LoadResult loadJpegTexture(int32_t number, const char* named) {
    if (number < 0 || number >= textureTableSize) {
        char line[80];
        std::snprintf(line, sizeof line, "no texture number left for %s", named);
        host().printToConsole(line);
        return {LoadFailure::noRoom, named, line};
    }
    const std::string file = contentPath(named);
    const char* path = file.c_str();
    platform::JpegHeader header = platform::readJpegHeader(path);
    // A height of 0 is how the header reader reports that it found no usable picture.
    if (header.height == 0) return {LoadFailure::unreadable, named, "no JPEG picture could be read"};
    if (!header.withinLimit()) {
        char line[160];
        std::snprintf(line, sizeof line, "picture too large (%d x %d, limit %d): %s", header.width, header.height,
                      platform::jpegSideLimit, path);
        host().printToConsole(line);
        return {LoadFailure::tooLarge, named, line};
    }

    // Widened before multiplying, so the product is not formed in int. A 640 x 480 picture has
    // 307200 pixels: 921600 bytes as RGB here and 1228800 as RGBA below.
    const size_t pixelCount = size_t(header.width) * size_t(header.height);
    auto* rgb = static_cast<unsigned char*>(std::malloc(pixelCount * 3));
    if (!rgb) return {LoadFailure::outOfMemory, named, "not enough memory for its pixels"};
    // A picture that does not decode whole is not uploaded at all.
    if (!platform::decodeJpeg(path, rgb, header.width, header.height)) {
        std::free(rgb);
        return {LoadFailure::damaged, named, "the picture does not decode whole"};
    }
    ImageBuffer* image = newImageBuffer(header.width, header.height, 4);
    if (!image) {
        std::free(rgb);
        return {LoadFailure::outOfMemory, named, "not enough memory for its pixels"};
    }
    // Spreads three bytes a pixel to four with an opaque alpha: pixel 2 is read from bytes 6 to 8
    // and written to bytes 8 to 11.
    for (size_t i = 0; i < pixelCount; ++i) {
        image->pixels[i * 4 + 0] = rgb[i * 3 + 0];
        image->pixels[i * 4 + 1] = rgb[i * 3 + 1];
        image->pixels[i * 4 + 2] = rgb[i * 3 + 2];
        image->pixels[i * 4 + 3] = 255;
    }
    uploadImage(number, *image);
    // OpenGL has taken its own copy of the texels during the upload, so the buffer can go at once.
    freeImageBuffer(image);
    lastTextureNumber += 1;
    std::free(rgb);
    return {LoadFailure::none, named, {}};
}

void createRenderTargetTexture(int32_t number, int32_t size) {
    // The texels stay undefined until the blur pass copies a frame in.
    std::vector<unsigned char> texels(size_t(size) * size_t(size) * 4);
    glGenTextures(1, &textureNames[number]);
    glBindTexture(GL_TEXTURE_2D, textureNames[number]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, size, size, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

// Expects a number inside the table, which loadJpegTexture has checked, and four bytes a pixel:
// the format is fixed at GL_RGBA and bytesPerPixel is not consulted.
void uploadImage(int32_t number, const ImageBuffer& image) {
    glGenTextures(1, &textureNames[number]);
    glBindTexture(GL_TEXTURE_2D, textureNames[number]);
    // The mipmap levels are built but minification reads the base level only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels);
}

// Either allocation failing shows a message box and returns null instead of throwing, so callers
// need only test the pointer. The pixels are left uninitialised. The caller owns the result and
// releases it with freeImageBuffer.
ImageBuffer* newImageBuffer(int32_t width, int32_t height, int32_t bytesPerPixel) {
    auto* image = new (std::nothrow) ImageBuffer;
    if (!image) {
        platform::showMessageBox("Could Not Allocate An Image Structure", "IMAGE STRUCTURE ERROR", platform::MB_OK,
                                 platform::MB_ICONINFORMATION);
        return nullptr;
    }
    image->width = width;
    image->height = height;
    image->bytesPerPixel = bytesPerPixel;
    image->pixels = static_cast<unsigned char*>(std::malloc(size_t(width) * size_t(height) * size_t(bytesPerPixel)));
    if (!image->pixels) {
        platform::showMessageBox("Could Not Allocate Memory For A Texture Buffer", "BUFFER ERROR", platform::MB_OK,
                                 platform::MB_ICONINFORMATION);
        delete image;
        return nullptr;
    }
    return image;
}

void freeImageBuffer(ImageBuffer* image) {
    if (!image) return;
    // The pixels came from malloc and the structure from new, so each needs its own release, the
    // pixels first because the structure holds their pointer.
    std::free(image->pixels);
    delete image;
}
