// JPEG decoding with the Windows Imaging Component: its JPEG decoder, and a
// format converter to 24-bit colour. Every step can fail (a damaged file may
// fail when the decoder is made, or only when the pixels are copied), and any
// failure is a failed load.
//
// The header is read from the file's markers instead: WIC's decoder may read
// the whole picture when it is made, and a picture cut short would then lose
// its header too.
#include "platform/jpeg.h"

#include "platform/file_bytes.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (pointer) pointer->Release();
    }
    Interface** out() { return &pointer; }
    Interface* operator->() const { return pointer; }
    Interface* get() const { return pointer; }

private:
    Interface* pointer = nullptr;
};

// COM is started once for each thread that decodes (the main thread); a
// thread that already has it in another mode keeps that mode.
bool comReady() {
    thread_local const bool ready = [] {
        const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    }();
    return ready;
}

// The decoder's first frame of the file's bytes, which the stream reads in
// place. False when they are not a JPEG file WIC can read.
struct Picture {
    FileBytes file;
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;

    bool open(FileBytes fileBytes) {
        file = std::move(fileBytes);
        if (file.size > MAXDWORD || !comReady()) return false;
        GUID container{};
        return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()))) &&
               SUCCEEDED(factory->CreateStream(stream.out())) &&
               SUCCEEDED(stream->InitializeFromMemory(file.bytes.get(), DWORD(file.size))) &&
               SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                                          decoder.out())) &&
               SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatJpeg &&
               SUCCEEDED(decoder->GetFrame(0, frame.out())) && SUCCEEDED(frame->GetSize(&width, &height));
    }
};

// The frame header (any SOF marker but the DHT, JPG and DAC ones that share
// its range) found by walking the marker segments from the start-of-image.
JpegHeader frameHeader(std::string_view bytes) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return JpegHeader{};
    size_t at = 2;
    while (at + 4 <= bytes.size() && byte(at) == 0xFF) {
        const unsigned char marker = byte(at + 1);
        const size_t length = size_t(byte(at + 2)) << 8 | byte(at + 3);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 10 > bytes.size() || length < 8) return JpegHeader{};
            const int height = byte(at + 5) << 8 | byte(at + 6);
            const int width = byte(at + 7) << 8 | byte(at + 8);
            if (width == 0 || height == 0) return JpegHeader{};
            return JpegHeader{width, height, byte(at + 9)};
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2) return JpegHeader{};  // a scan before any frame
        at += 2 + length;
    }
    return JpegHeader{};
}

}  // namespace

JpegHeader readJpegHeader(const char* path) {
    const FileBytes file = readWholeFile(path);
    if (file.empty()) return JpegHeader{};
    return frameHeader(file.text());
}

bool decodeJpeg(const char* path, unsigned char* rgb, int width, int height) {
    FileBytes file = readWholeFile(path);
    if (file.empty()) return false;
    // Checked before the decoder is made, which may decode the whole picture at once.
    const JpegHeader header = frameHeader(file.text());
    if (header.width != width || header.height != height || !header.withinLimit()) return false;
    Picture picture;
    if (!picture.open(std::move(file)) || int(picture.width) != width || int(picture.height) != height) return false;
    // Grey pictures are copied as they are (wine's converter makes no colour
    // from grey); colour ones through a converter to BGR, the order that
    // every converter makes, swapped into RGB below.
    WICPixelFormatGUID format{};
    if (FAILED(picture.frame->GetPixelFormat(&format))) return false;
    const bool grey = format == GUID_WICPixelFormat8bppGray;
    Com<IWICFormatConverter> converter;
    if (!grey && (FAILED(picture.factory->CreateFormatConverter(converter.out())) ||
                  FAILED(converter->Initialize(picture.frame.get(), GUID_WICPixelFormat24bppBGR,
                                               WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom))))
        return false;
    IWICBitmapSource* source = grey ? static_cast<IWICBitmapSource*>(picture.frame.get()) : converter.get();
    const int pixelBytes = grey ? 1 : 3;
    // Copied in bands of rows, each row then put in its place from the bottom up.
    const UINT bandStride = UINT(width * pixelBytes);
    constexpr int bandRows = 64;
    std::vector<unsigned char> band(size_t(bandStride) * bandRows);
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        const WICRect rectangle{0, top, width, rows};
        if (FAILED(source->CopyPixels(&rectangle, bandStride, bandStride * UINT(rows), band.data()))) return false;
        for (int row = 0; row < rows; ++row) {
            const unsigned char* in = band.data() + size_t(row) * bandStride;
            unsigned char* out = rgb + size_t(height - 1 - top - row) * size_t(width) * 3;
            for (int x = 0; x < width; ++x, in += pixelBytes, out += 3) {
                out[0] = in[grey ? 0 : 2];
                out[1] = in[grey ? 0 : 1];
                out[2] = in[0];
            }
        }
    }
    return true;
}

}  // namespace platform
