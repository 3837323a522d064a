#include "support/two_renderers.h"

#include "app/window.h"
#include "media/display_options.h"
#include "media/screenshot.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "support/gl_test.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Switching between a desktop and an ES context makes SDL unload one driver
// library and load the other; what the unloaded one still holds can no longer
// be named by module for the leak check's suppressions
// (tests/support/sanitizer_defaults.cpp). So what switches renderers runs
// outside the leak check.
struct OutsideLeakCheck {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler;
#endif
};

}  // namespace

RgbPicture drawThrough(bool openGlEs2, const std::function<void()>& draw, int width, int height) {
    const OutsideLeakCheck driverSwitch;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    platform::sendMessageBoxesToStandardError(true);
    displayOptions.openGlEs2 = openGlEs2;
    platform::WindowDescription description = testWindow();
    description.width = width;
    description.height = height;
    description.renderer = openGlEs2 ? platform::Renderer::es2 : platform::Renderer::system;
    RgbPicture picture;
    if (!openWindow(description)) {
        ADD_FAILURE() << (openGlEs2 ? "no OpenGL ES 2.0 context" : "no OpenGL context");
        displayOptions.openGlEs2 = false;
        return picture;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(size_t(width) * size_t(height) * 3);
    readFrame(picture.rgb.data(), width, height);
    closeWindow();
    displayOptions.openGlEs2 = false;
    return picture;
}
