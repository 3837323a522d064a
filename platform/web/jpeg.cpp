// JPEG through the browser's own decoder (createImageBitmap), as the Windows
// backend uses Windows' own. The header is read here from the file's start
// of frame, so the size limit holds before anything is decoded. Differences
// from libjpeg-turbo: a truncated file (even one that lacks only its
// end-of-image marker) is refused, and CMYK pictures are converted by the
// browser.
#include "platform/jpeg.h"

#include "platform/file_bytes.h"

#include <emscripten.h>

#include <cstddef>

namespace platform {
namespace {

int bigEndian16(const unsigned char* at) { return at[0] << 8 | at[1]; }

// A start-of-frame marker: C0-CF but for C4 (Huffman tables), C8 (reserved)
// and CC (arithmetic conditioning).
bool startOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from SOI to the first start of frame.
JpegHeader parseHeader(const unsigned char* bytes, size_t size) {
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) return {};
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const size_t length = size_t(bigEndian16(bytes + at + 2));
        if (length < 2 || at + 2 + length > size) return {};
        if (startOfFrame(marker)) {
            if (length < 8) return {};
            const unsigned char* frame = bytes + at + 4;
            JpegHeader header{bigEndian16(frame + 3), bigEndian16(frame + 1), frame[5]};
            if (header.width == 0 || header.height == 0) return {};
            return header;
        }
        at += 2 + length;
    }
    return {};
}

// Decodes `size` bytes at `bytes` in the browser into `rgb` (width x height
// RGB rows, bottom row first); false when the browser refuses the file or its
// picture is of another size.
EM_ASYNC_JS(int, decodeJpegInBrowser, (const unsigned char* bytes, int size, unsigned char* rgb, int width, int height), {
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'image/jpeg'});
    let pixels;
    try {
        const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
        if (bitmap.width !== width || bitmap.height !== height) return 0;
        const canvas = new OffscreenCanvas(width, height);
        // A canvas kept in memory: reading back one drawn on the GPU took
        // 0.4-1.6 s for a 512 x 512 picture, this one 10-40 ms.
        const context = canvas.getContext('2d', {willReadFrequently: true});
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        pixels = context.getImageData(0, 0, width, height).data;
    } catch (error) {
        return 0;
    }
    // HEAPU8 is read after the wait: memory may have grown meanwhile.
    for (let y = 0; y < height; ++y) {
        let from = (height - 1 - y) * width * 4, to = rgb + y * width * 3;
        for (let x = 0; x < width; ++x, from += 4, to += 3) {
            HEAPU8[to] = pixels[from];
            HEAPU8[to + 1] = pixels[from + 1];
            HEAPU8[to + 2] = pixels[from + 2];
        }
    }
    return 1;
});

}  // namespace

JpegHeader readJpegHeader(const char* path) {
    const FileBytes file = readWholeFile(path);
    return file.bytes ? parseHeader(file.data(), file.size) : JpegHeader{};
}

bool decodeJpeg(const char* path, unsigned char* rgb, int width, int height) {
    const FileBytes file = readWholeFile(path);
    if (!file.bytes) return false;
    const JpegHeader header = parseHeader(file.data(), file.size);
    if (header.width != width || header.height != height || !header.withinLimit()) return false;
    return decodeJpegInBrowser(file.data(), int(file.size), rgb, width, height) != 0;
}

}  // namespace platform
