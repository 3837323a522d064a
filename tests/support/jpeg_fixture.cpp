/*
 * Makes JPEG files for tests by writing a raw picture and running the cjpeg tool on it, and
 * derives damaged variants from an existing file. The variants are edited as plain bytes and never
 * encoded again, so everything but the cut or the patched size stays as it was.
 */
#include "support/jpeg_fixture.h"

#include "support/gl_test.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

std::string writeJpeg(const std::string& name, int width, int height, const std::function<Rgb(int x, int y)>& colour,
                      bool grey, const std::string& cjpegOptions) {
    const std::string dir = testDirectory();
    const std::string raw = dir + name + (grey ? ".pgm" : ".ppm");
    const std::string jpeg = dir + name + ".jpg";
    {
        // The enclosing block closes the stream, so the raw file is complete before cjpeg reads
        // it.
        std::ofstream out(raw, std::ios::binary);
        out << (grey ? "P5\n" : "P6\n") << width << ' ' << height << "\n255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Rgb c = colour(x, y);
                if (grey) {
                    // A grey picture takes its one sample from the red channel.
                    out.put(char(c.r));
                } else {
                    out.put(char(c.r));
                    out.put(char(c.g));
                    out.put(char(c.b));
                }
            }
    }
    // Full quality and no chroma subsampling keep flat colours close to what was written.
    const std::string command =
        "cjpeg -quality 100 -sample 1x1 " + cjpegOptions + " -outfile '" + shellPath(jpeg) + "' '" + shellPath(raw) +
        "' 2>/dev/null";
    // An empty path tells the caller that no JPEG was made, for instance because cjpeg isn't
    // installed.
    if (runShellCommand(command) != 0) return "";
    return jpeg;
}

namespace {

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string writeBytes(const std::string& name, const std::vector<unsigned char>& bytes, size_t count) {
    const std::string path = testDirectory() + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(std::min(count, bytes.size())));
    return path;
}

}  // namespace

std::string writeTruncatedCopy(const std::string& source, const std::string& name, long bytes) {
    // A negative count gives an empty file, and one beyond the source's size a full copy.
    return writeBytes(name, readBytes(source), size_t(std::max(bytes, 0L)));
}

// Walks the marker segments after the start-of-image marker to the frame
// header (SOF0 to SOF2), which holds the height, then the width, as
// big-endian 16-bit values five bytes after its marker.
std::string writeResizedHeaderCopy(const std::string& source, const std::string& name, int width, int height) {
    std::vector<unsigned char> bytes = readBytes(source);
    // i stands on a marker's 0xFF byte. The segment length includes its own two bytes but not the
    // marker, hence the extra 2: a length of 16 at i = 2 leads to 20. The bound keeps i + 8, the
    // last byte patched, inside the file.
    for (size_t i = 2; i + 8 < bytes.size(); i += 2 + (size_t(bytes[i + 2]) << 8 | bytes[i + 3])) {
        if (bytes[i + 1] < 0xC0 || bytes[i + 1] > 0xC2) continue;
        // High byte first: a height of 300 is stored as 1 and 44.
        bytes[i + 5] = (unsigned char)(height >> 8);
        bytes[i + 6] = (unsigned char)height;
        bytes[i + 7] = (unsigned char)(width >> 8);
        bytes[i + 8] = (unsigned char)width;
        break;
    }
    // If no frame header was found, the copy equals the source.
    return writeBytes(name, bytes, bytes.size());
}
