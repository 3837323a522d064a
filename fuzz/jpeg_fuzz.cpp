// libFuzzer target: JPEG decoding through the platform layer, as a texture
// load does it: the header from the file, then the pixels into a buffer of
// the announced size when that is within the limit. The bytes are handed over
// as an in-memory file, so the platform's own file reading runs too.
#include "platform/jpeg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// An anonymous file in memory, reachable by path, that each input rewrites.
struct MemoryFile {
    int descriptor = memfd_create("jpeg_fuzz", 0);
    std::string path = "/proc/self/fd/" + std::to_string(descriptor);

    void hold(const uint8_t* data, size_t size) {
        if (descriptor < 0 || ftruncate(descriptor, 0) != 0 || pwrite(descriptor, data, size, 0) != ssize_t(size)) {
            std::perror("jpeg_fuzz: cannot write the in-memory file");
            std::abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    file.hold(data, size);
    const platform::JpegHeader header = platform::readJpegHeader(file.path.c_str());
    if (header.height == 0 || !header.withinLimit()) return 0;
    if (header.width <= 0 || header.height < 0) std::abort();  // a header read gives a real size or none
    std::vector<unsigned char> rgb(size_t(header.width) * size_t(header.height) * 3);
    platform::decodeJpeg(file.path.c_str(), rgb.data(), header.width, header.height);
    return 0;
}
