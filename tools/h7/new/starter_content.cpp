/*
 * Makes the files a new presentation starts with: two JPEG pictures, an MP3 loop and an OBJ cube
 * with its material. Both pictures are made in memory and go through one JPEG writer. The
 * soundtrack is mixed into a bus, written as a WAV beside the target and encoded by the external
 * program lame, which must be installed.
 */
#include "tools/h7/new/starter_content.h"

#include "font_sheet.h"
#include "instruments.h"
#include "synth.h"
#include "textures.h"
#include "wav_writer.h"

#include "platform/process.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr int jpegQuality = 92;

// Each channel is clamped before scaling, so 1.2 becomes 255 instead of overflowing the byte, and
// 0.5 rounds to 128.
bool writeJpeg(const std::string& path, const Image& image) {
    std::vector<unsigned char> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const Rgb& pixel : image.pixels)
        for (float channel : {pixel.r, pixel.g, pixel.b})
            rgb.push_back(static_cast<unsigned char>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)));
    if (stbi_write_jpg(path.c_str(), image.width, image.height, 3, rgb.data(), jpegQuality)) return true;
    std::fprintf(stderr, "h7: cannot write %s\n", path.c_str());
    return false;
}

// Runs a program to its end; false after saying why when it fails.
bool run(const std::vector<std::string>& arguments) {
    const std::string& program = arguments.front();
    platform::ProcessStart request;
    request.arguments = arguments;
    platform::Process child;
    std::string failure;
    if (!child.start(request, failure)) {
        std::fprintf(stderr, "h7: cannot run %s: %s (Debian package %s)\n", program.c_str(), failure.c_str(),
                     program.c_str());
        return false;
    }
    const platform::ProcessEnd end = child.wait();
    if (end.succeeded()) return true;
    std::fprintf(stderr, "h7: %s failed (%s)\n", program.c_str(), end.text().c_str());
    return false;
}

}  // namespace

bool writeFontSheet(const std::string& path) {
    Image sheet(fontSheetSize, fontSheetSize);
    return drawFontSheet(sheet) && writeJpeg(path, sheet);
}

bool writeLightPicture(const std::string& path) { return writeJpeg(path, glowTexture()); }

bool writeStarterSoundtrack(const std::string& path, int bars) {
    constexpr double beat = 60.0 / starterTempo;
    // A minor progression, one chord a bar, over a four-to-the-floor beat.
    constexpr double roots[] = {45, 41, 48, 43};  // A, F, C, G
    // A beat lasts 0.5 s and a bar 2 s, so 8 bars fill 16 s. The roots repeat every four bars.
    const double seconds = bars * 4 * beat;
    Bus bus(std::size_t(seconds * synth::sampleRate));
    for (int bar = 0; bar < bars; ++bar) {
        const double start = bar * 4 * beat;
        const double root = roots[bar % 4];
        addPad(bus, {start, 4 * beat, root + 12, 0.35}, 1400.0);
        addPad(bus, {start, 4 * beat, root + 19, 0.25}, 1400.0);
        for (int b = 0; b < 4; ++b) {
            const double at = start + b * beat;
            addKick(bus, at, 0.9);
            addHat(bus, at + beat / 2, 0.4, b == 3);
            if (b % 2 == 1) addSnare(bus, at, 0.6);
            addBass(bus, {at, beat * 0.45, root, 0.7}, 0.5);
            addBass(bus, {at + beat / 2, beat * 0.45, root + 12, 0.5}, 0.4);
        }
    }
    normalize(bus, 0.89);
    const std::string wav = path + ".wav";
    // lame runs only once the WAV is written; the WAV is removed whether or not the encoding
    // worked.
    const bool made = writeWav(wav, bus) &&
                      run({"lame", "--quiet", "--noreplaygain", "-b", "128", "-m", "j", wav, path});
    std::remove(wav.c_str());
    return made;
}

bool writeStarterModel(const std::string& objPath) {
    // Without a slash, npos + 1 wraps to 0, so the folder is empty and the MTL goes to the current
    // directory.
    const std::string folder = objPath.substr(0, objPath.find_last_of('/') + 1);
    std::ofstream obj(objPath), mtl(folder + "starter.mtl");
    obj << "# a cube, made by h7 new\nmtllib starter.mtl\nusemtl amber\n";
    // Bits 0, 1 and 2 of i choose the signs of x, y and z: i = 5 gives 1 -1 1. OBJ counts from 1,
    // so the faces call that corner 6.
    for (int i = 0; i < 8; ++i) obj << "v " << (i & 1 ? 1 : -1) << ' ' << (i & 2 ? 1 : -1) << ' ' << (i & 4 ? 1 : -1) << '\n';
    obj << "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
    mtl << "newmtl amber\nKd 1.0 0.6 0.15\nKs 0.3 0.3 0.3\n";
    // Closing flushes the buffers, so a write that fails only then still shows in the test below.
    obj.close();
    mtl.close();
    if (obj && mtl) return true;
    std::fprintf(stderr, "h7: cannot write %s\n", objPath.c_str());
    return false;
}
