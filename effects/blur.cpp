/*
 * Turns a small drawing into a stack of glowing layers. startBlurCapture shrinks the viewport, the
 * caller draws, and blurPass then copies that square and adds the layers. Both take the side from
 * renderTargetSize, so they need the same picture area.
 */
#include "effects/blur.h"

#include "effects/full_view_quad.h"
#include "media/display_options.h"
#include "media/texture.h"

#include "platform/gl.h"

namespace {

constexpr int32_t renderTargetNumber = 1;
constexpr GLfloat layerStep = 0.03f;
constexpr GLfloat layerOpacity = 0.3f;

}  // namespace

// The square lies in the picture's lower-left corner, whatever bars surround it.
void startBlurCapture(const PictureArea& picture) {
    const int32_t side = renderTargetSize(picture);
    glViewport(picture.x, picture.y, side, side);
}

void blurPass(int32_t textureNumber, int32_t layers, const PictureArea& picture) {
    const int32_t side = renderTargetSize(picture);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureNameOf(renderTargetNumber));
    // Copying defines the texture anew at the square's present size, so it
    // follows a resized window.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, picture.x, picture.y, side, side, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);

    glViewport(picture.x, picture.y, picture.width, picture.height);
    // Only after the copy, as this erases the captured square.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1.0f, 1.0f, 1.0f, layerOpacity);
    glTranslatef(fullViewLeft, fullViewBottom, -fullViewDistance);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, textureNameOf(textureNumber));
    // The translations add up: three layers lie at 1.27, 1.24 and 1.21 from the eye. A count of 0
    // or less leaves the frame cleared.
    for (int32_t layer = 0; layer < layers; ++layer) {
        glTranslatef(0.0f, 0.0f, layerStep);
        drawFullViewQuad();
    }
    glEnable(GL_DEPTH_TEST);
}
