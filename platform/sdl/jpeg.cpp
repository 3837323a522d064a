// libjpeg reports fatal errors through error_exit, which by default ends the
// process. Ours jumps back to the call that started the decode instead, so a
// bad file is just a failed load. The functions that set the jump point hold
// only trivially destructible locals, so the jump skips no destructor.
#include "platform/jpeg.h"

#include "platform/file_bytes.h"

#include <csetjmp>

#include <jpeglib.h>
#include <jerror.h>

namespace platform {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool dataRanOut;    // the bytes ended before the end-of-image marker
    bool scanCutShort;  // the Huffman decoder ran out of data inside a scan
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are ignored, except the two that tell where the data ran out.
void noteWarning(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level >= 0) return;
    if (errors->base.msg_code == JWRN_JPEG_EOF) errors->dataRanOut = true;
    if (errors->base.msg_code == JWRN_HIT_MARKER) errors->scanCutShort = true;
}

// When the data runs out libjpeg pads the rest of the picture with grey, and
// a half picture is no picture. Without a cut scan, though, only markers were
// missing (the end-of-image marker, or the next scan of a picture sent in
// several): every row decoded. Arithmetic-coded scans read past their end by
// design and never warn, so for them running out is always a loss.
bool rowsLost(const jpeg_decompress_struct& info, const ErrorManager& errors) {
    return errors.dataRanOut && (errors.scanCutShort || info.arith_code);
}

void prepare(jpeg_decompress_struct& info, ErrorManager& errors, const FileBytes& bytes) {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.emit_message = noteWarning;
    errors.dataRanOut = false;
    errors.scanCutShort = false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size));
}

JpegHeader headerOf(const FileBytes& bytes) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    JpegHeader header;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return JpegHeader{};
    }
    prepare(info, errors, bytes);
    jpeg_read_header(&info, TRUE);
    header.width = int(info.image_width);
    header.height = int(info.image_height);
    header.channels = info.num_components;
    jpeg_destroy_decompress(&info);
    return header;
}

bool decode(const FileBytes& bytes, unsigned char* rgb, int width, int height) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    prepare(info, errors, bytes);
    jpeg_read_header(&info, TRUE);
    // Checked before jpeg_start_decompress, which allocates for the whole
    // picture when it comes in several scans.
    const bool sizeAsExpected = int(info.image_width) == width && int(info.image_height) == height;
    if (!sizeAsExpected || !JpegHeader{width, height}.withinLimit()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t rowBytes = size_t(width) * 3;
    while (info.output_scanline < info.output_height) {
        // Up to four rows per call (libjpeg's largest row group), filled from the bottom of the buffer up.
        JSAMPROW rows[4];
        JDIMENSION count = 0;
        for (; count < 4 && info.output_scanline + count < info.output_height; ++count)
            rows[count] = rgb + size_t(height - 1 - int(info.output_scanline + count)) * rowBytes;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    const bool whole = !rowsLost(info, errors);
    jpeg_destroy_decompress(&info);
    return whole;
}

}  // namespace

JpegHeader readJpegHeader(const char* path) {
    const FileBytes file = readWholeFile(path);
    if (file.empty()) return JpegHeader{};
    return headerOf(file);
}

bool decodeJpeg(const char* path, unsigned char* rgb, int width, int height) {
    const FileBytes file = readWholeFile(path);
    if (file.empty()) return false;
    return decode(file, rgb, width, height);
}

}  // namespace platform
