/*
 * Draws textured quads with fixed-function OpenGL. Both entry points reload the current matrix and
 * set their own blending, so neither depends on what the other left there. Callers pass texture
 * numbers, which textureNameOf turns into GL names.
 */
#include "effects/pictures.h"

#include "effects/full_view_quad.h"

#include "media/texture.h"

#include "platform/gl.h"

namespace {

constexpr int32_t maskedMode = 3;

// A square of half side `size` around the current origin, upright.
void drawSquare(float size) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-size, size, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(size, size, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(size, -size, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-size, -size, 0.0f);
    glEnd();
}

}  // namespace

void drawFullscreenPicture(int32_t textureNumber) {
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(fullViewLeft, fullViewBottom, -fullViewDistance);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, textureNameOf(textureNumber));
    drawFullViewQuad();
    glEnable(GL_DEPTH_TEST);
}

void drawPicture(const ScriptImage& image) {
    // Only depth is cleared: the colours already drawn must stay, as the square is multiplied into
    // them.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // The result is source times frame: 0.5 over 0.8 gives 0.4, and white leaves the frame
    // unchanged.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glColor4f(1.0f, 1.0f, 1.0f, image.alpha);

    glLoadIdentity();
    glTranslatef(image.x, image.y, -1.0f);
    glBindTexture(GL_TEXTURE_2D, textureNameOf(image.texture));
    drawSquare(image.size);

    if (image.mode != maskedMode) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glLoadIdentity();
    glTranslatef(image.x, image.y, -1.0f);
    // Rotating after the translation turns the square about its own centre, not about the eye's
    // axis.
    glRotatef(image.angle, 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, textureNameOf(image.maskTexture));
    drawSquare(image.size);
}
