#include "support/jpeg_fixture.h"

#include "support/gl_test.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

std::string writeJpeg(const std::string& name, int width, int height, const std::function<Rgb(int x, int y)>& colour,
                      bool grey) {
    const std::string dir = testDirectory();
    const std::string raw = dir + name + (grey ? ".pgm" : ".ppm");
    const std::string jpeg = dir + name + ".jpg";
    {
        std::ofstream out(raw, std::ios::binary);
        out << (grey ? "P5\n" : "P6\n") << width << ' ' << height << "\n255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Rgb c = colour(x, y);
                if (grey) {
                    out.put(char(c.r));
                } else {
                    out.put(char(c.r));
                    out.put(char(c.g));
                    out.put(char(c.b));
                }
            }
    }
    // Full quality and no chroma subsampling keep flat colours close to what was written.
    const std::string command = "cjpeg -quality 100 -sample 1x1 -outfile '" + jpeg + "' '" + raw + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return jpeg;
}

std::string writeTruncatedCopy(const std::string& source, const std::string& name, long bytes) {
    std::ifstream in(source, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = testDirectory() + name;
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), std::min<long>(bytes, long(data.size())));
    return path;
}
