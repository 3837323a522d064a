// JPEG decoding with the Windows Imaging Component: its JPEG decoder, and a
// format converter to 24-bit RGB. Every step can fail (a damaged file may fail
// when the decoder is made, or only when the pixels are copied), and any
// failure is a failed load.
#include "platform/jpeg.h"

#include "platform/file_bytes.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <string>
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

// COM is started once for the thread that decodes first (the main thread);
// a thread that already has it in another mode keeps that mode.
bool comReady() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
}

// The decoded picture's first frame, from the file's bytes held in `bytes`
// (the stream reads them in place). False when it is not a JPEG file or
// cannot be read.
struct Picture {
    std::string bytes;
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;

    bool open(const char* path) {
        std::string error;
        if (!readWholeFile(path, bytes, error) || bytes.empty() || bytes.size() > MAXDWORD || !comReady()) return false;
        GUID container{};
        return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()))) &&
               SUCCEEDED(factory->CreateStream(stream.out())) &&
               SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(bytes.data()), DWORD(bytes.size()))) &&
               SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                                          decoder.out())) &&
               SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatJpeg &&
               SUCCEEDED(decoder->GetFrame(0, frame.out())) && SUCCEEDED(frame->GetSize(&width, &height));
    }

    int channels() {
        WICPixelFormatGUID format{};
        if (FAILED(frame->GetPixelFormat(&format))) return 0;
        if (format == GUID_WICPixelFormat8bppGray) return 1;
        if (format == GUID_WICPixelFormat32bppCMYK) return 4;
        return 3;
    }
};

}  // namespace

JpegHeader readJpegHeader(const char* path) {
    Picture picture;
    if (!picture.open(path) || picture.width == 0 || picture.height == 0) return JpegHeader{};
    return JpegHeader{int(picture.width), int(picture.height), picture.channels()};
}

bool decodeJpeg(const char* path, unsigned char* rgb, int width, int height) {
    Picture picture;
    if (!picture.open(path)) return false;
    if (int(picture.width) != width || int(picture.height) != height || !JpegHeader{width, height}.withinLimit())
        return false;
    Com<IWICFormatConverter> converter;
    if (FAILED(picture.factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(picture.frame.get(), GUID_WICPixelFormat24bppRGB, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return false;
    // Copied in bands of rows, each row then put in its place from the bottom up.
    const UINT rowBytes = UINT(width) * 3;
    constexpr int bandRows = 64;
    std::vector<unsigned char> band(size_t(rowBytes) * bandRows);
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        const WICRect rectangle{0, top, width, rows};
        if (FAILED(converter->CopyPixels(&rectangle, rowBytes, rowBytes * UINT(rows), band.data()))) return false;
        for (int row = 0; row < rows; ++row)
            std::copy_n(band.data() + size_t(row) * rowBytes, rowBytes, rgb + size_t(height - 1 - top - row) * rowBytes);
    }
    return true;
}

}  // namespace platform
