// The web backend on its own, for tests/web/backend_test.mjs: opens the
// canvas, asks the start-up box, decodes a JPEG and an MP3 with the
// browser's decoders, plays the soundtrack and clears frames until Escape,
// reporting each step and the frame heard on the console, and the JPEG's
// pixels through window.probeJpeg.
#include "platform/decoded_sound.h"
#include "platform/jpeg.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "platform/window.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <cstdio>
#include <vector>

namespace {

// Cleared by procedure while main's loop pumps messages. The loop tests it only at the top of a
// frame, so the frame in which Escape arrives is still cleared and presented.
bool running = true;

// Hands the page an address in the program's memory, not a copy of the pixels, so the buffer must
// stay allocated and unresized for as long as the page reads it.
EM_JS(void, showDecodedPicture, (const unsigned char* rgb, int width, int height), {
    window.probeJpeg = {at: rgb, width: width, height: height};
});

bool procedure(uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == platform::WM_KEYDOWN) std::printf("probe: key %u\n", unsigned(wParam));
    if (message == platform::WM_KEYDOWN && wParam == platform::VK_ESCAPE) running = false;
    return true;
}

}  // namespace

int main() {
    // The page passes the player's arguments, which are not the probe's.
    const char* picture = "data/licht.jpg";
    const char* music = "data/1.mp3";
    const platform::StartupAnswer answer = platform::showStartupBox();
    std::printf("probe: start-up box %s\n", answer == platform::StartupAnswer::ok ? "ok" : "cancel");
    // A cancel ends the probe with status 0, before there is a window or sound to close.
    if (answer != platform::StartupAnswer::ok) return 0;

    platform::WindowDescription description;
    description.procedure = procedure;
    description.renderer = platform::Renderer::es2;  // WebGL 1 is OpenGL ES 2.0
    const platform::OpenedWindow opened = platform::open(description);
    if (opened.failure != platform::OpenFailure::none) {
        std::printf("probe: open failed at step %d\n", int(opened.failure));
        return 1;
    }
    int width = 0, height = 0;
    platform::drawableSize(opened.window, width, height);
    std::printf("probe: canvas %d x %d\n", width, height);

    const platform::JpegHeader header = platform::readJpegHeader(picture);
    // Three bytes a pixel, rows without padding; the cast comes first so that the product is
    // computed as size_t. A header of height 0 gives an empty buffer, and the test below then
    // skips the decoder.
    std::vector<unsigned char> rgb(size_t(header.width) * header.height * 3);
    const bool decoded = header.height > 0 && platform::decodeJpeg(picture, rgb.data(), header.width, header.height);
    std::printf("probe: jpeg %d x %d %s\n", header.width, header.height, decoded ? "decoded" : "refused");
    showDecodedPicture(rgb.data(), header.width, header.height);

    std::FILE* file = std::fopen(music, "rb");
    std::vector<unsigned char> mp3;
    // c is an int so that a byte of 0xff stays distinct from EOF. A file that does not open leaves
    // mp3 empty.
    for (int c; file && (c = std::fgetc(file)) != EOF;) mp3.push_back((unsigned char)c);
    if (file) std::fclose(file);
    const platform::DecodedSound sound(mp3.data(), int(mp3.size()), 44100);
    std::printf("probe: mp3 result %d frames %lld\n", int(sound.result().failure), (long long)sound.whole().size() / 2);

    const bool soundOpen = platform::initSound(44100, 4, 0);
    // The stream is opened on mp3's own bytes; the vector is left unchanged from here and outlives
    // closeSound.
    platform::SoundStream* stream =
        soundOpen ? platform::openStream(mp3.data(), platform::streamFromMemory, int(mp3.size())) : nullptr;
    std::printf("probe: sound %s\n", stream && platform::playStream(platform::anyChannel, stream) >= 0 ? "playing" : "silent");

    for (int frame = 0; running; ++frame) {
        platform::Message message;
        while (platform::pumpMessage(message)) {}
        // Red rises by 1/255 a frame and wraps: frame 255 clears with 1.0, frame 256 with 0 again.
        glClearColor(float(frame % 256) / 255.0f, 0.25f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        platform::present(opened.window);
        if (frame == 10) std::printf("probe: frames presented\n");
        // Reports at frames 0, 15, 30 and so on, pairing the position heard with the browser's
        // clock.
        if (frame % 15 == 0)
            std::printf("probe: heard %lld at %.1f ms\n", (long long)platform::heardPosition(stream).frame,
                        emscripten_get_now());
    }
    platform::closeSound();
    platform::close(opened.window);
    std::printf("probe: ended\n");
    return 0;
}
