// Loads a scene script from arbitrary bytes. The worlds and images its lines
// name are looked up in a small fixture folder, made at start-up and used as
// the working directory while the script loads: "cameras.wld" (two cameras, a
// shape), "empty.wld" and "grey.jpg"; every other name is a missing file.
// libFuzzer's own paths keep the directory the run started in. Textures need
// an OpenGL context, so the run opens the window offscreen, as the
// presentation does before it loads its script.
#include "app/window.h"
#include "media/texture.h"
#include "platform/message_box.h"
#include "script/loader.h"
#include "tools/worldwriter/world_writer.h"

#include "platform/gl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// An 8 x 8 mid-grey JPEG.
const unsigned char greyJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01,
    0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43,
    0x00, 0x10, 0x0b, 0x0c, 0x0e, 0x0c, 0x0a, 0x10, 0x0e, 0x0d, 0x0e, 0x12,
    0x11, 0x10, 0x13, 0x18, 0x28, 0x1a, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23,
    0x25, 0x1d, 0x28, 0x3a, 0x33, 0x3d, 0x3c, 0x39, 0x33, 0x38, 0x37, 0x40,
    0x48, 0x5c, 0x4e, 0x40, 0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6d, 0x51,
    0x57, 0x5f, 0x62, 0x67, 0x68, 0x67, 0x3e, 0x4d, 0x71, 0x79, 0x70, 0x64,
    0x78, 0x5c, 0x65, 0x67, 0x63, 0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x08,
    0x00, 0x08, 0x01, 0x01, 0x11, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x00, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00,
    0x3f, 0xff, 0xd9
};

// Numbers 0 to 2 are the fixed textures of start-up.

std::filesystem::path startFolder;
std::filesystem::path fixtureFolder;
std::string scriptPath;

bool writeFixtures() {
    char pattern[] = "/tmp/helix7-script-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    fixtureFolder = pattern;
    scriptPath = (fixtureFolder / "fuzz.qms").string();
    startFolder = std::filesystem::current_path();
    std::filesystem::current_path(fixtureFolder);

    WorldWriter cameras;
    cameras.cameraCount(2).newCamera().newCamera();
    cameras.shapeCount(1).newShape().lineCount(1).newLine().pointCount(2).points({{0, 0, 0}, {1, 1, 0}});
    if (!cameras.endOfWorld().save("cameras.wld") || !WorldWriter().save("empty.wld")) return false;

    std::FILE* jpeg = std::fopen("grey.jpg", "wb");
    if (!jpeg) return false;
    bool written = std::fwrite(greyJpeg, 1, sizeof greyJpeg, jpeg) == sizeof greyJpeg;
    written = std::fclose(jpeg) == 0 && written;
    std::filesystem::current_path(startFolder);
    return written;
}

void removeFixtures() {
    std::error_code ignored;
    std::filesystem::remove_all(fixtureFolder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::sendMessageBoxesToStandardError(true);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!openWindow(describeWindow("script fuzz", platform::Coverage::window))) std::exit(1);
    lastTextureNumber = firstLoadedTexture - 1;
    if (!writeFixtures()) {
        std::perror("script_fuzz: cannot write the fixture folder");
        std::exit(1);
    }
    std::atexit(removeFixtures);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* script = std::fopen(scriptPath.c_str(), "wb");
    if (!script) std::abort();
    std::fwrite(data, 1, size, script);
    std::fclose(script);
    // Each run starts from the texture numbers of a fresh start-up.
    std::filesystem::current_path(fixtureFolder);
    // The script was just written, so it opens; a failure is a finding.
    if (!loadScript(timeline, scriptPath.c_str()).ok()) std::abort();
    std::filesystem::current_path(startFolder);

    // Give back what the run took, so that the next starts from a fresh
    // start-up and leak checks see a balanced run.
    releaseScript(timeline);
    const int32_t loaded = std::min(lastTextureNumber + 1, textureTableSize) - firstLoadedTexture;
    if (loaded > 0) {
        glDeleteTextures(loaded, &textureNames[firstLoadedTexture]);
        std::fill_n(&textureNames[firstLoadedTexture], loaded, 0u);
    }
    lastTextureNumber = firstLoadedTexture - 1;
    return 0;
}
