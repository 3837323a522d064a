// JPEG through the browser's own decoder (createImageBitmap, index.html's
// helix7DecodePicture), as the Windows backend uses Windows' own. The header is read here from the file's start
// of frame, so the size limit holds before anything is decoded. Differences
// from libjpeg-turbo: a truncated file (even one that lacks only its
// end-of-image marker) is refused, and CMYK pictures are converted by the
// browser.
#include "platform/jpeg.h"

#include "platform/file_bytes.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <vector>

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

// Decodes `size` bytes at `bytes` in the browser into `rgba` (width x height
// RGBA rows, bottom row first); false when the browser refuses the file or
// its picture is of another size. The page decodes every picture it fetches
// at once (index.html: helix7DecodePicture); a decoding of the same bytes is
// taken from there.
EM_ASYNC_JS(int, decodeJpegInBrowser, (const unsigned char* bytes, int size, unsigned char* rgba, int width, int height), {
    const source = HEAPU8.subarray(bytes, bytes + size);
    const early = Module.helix7EarlyPictures || [];
    const index = early.findIndex(entry => entry.bytes.length === size && entry.bytes.every((byte, i) => byte === source[i]));
    const decoding = index >= 0 ? early.splice(index, 1)[0].decoding : Module.helix7DecodePicture(source.slice());
    const picture = await decoding;
    if (!picture || picture.width !== width || picture.height !== height) return 0;
    // HEAPU8 is read after the wait: memory may have grown meanwhile.
    const row = width * 4;
    for (let y = 0; y < height; ++y)
        HEAPU8.set(picture.rgba.subarray((height - 1 - y) * row, (height - y) * row), rgba + y * row);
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
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    if (!decodeJpegInBrowser(file.data(), int(file.size), rgba.data(), width, height)) return false;
    for (size_t i = 0, pixels = size_t(width) * size_t(height); i < pixels; ++i)
        std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
    return true;
}

}  // namespace platform
