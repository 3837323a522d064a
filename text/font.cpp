// The bitmap font: one display list per glyph cell of texture 0.
#include "text/font.h"

#include "media/texture.h"

#include "platform/gl.h"

#include <cstring>

namespace {

// The first of the 256 glyph lists; list fontListBase + g draws glyph g.
GLuint fontListBase = 0;

}  // namespace

void buildFont() {
    fontListBase = glGenLists(256);
    for (GLuint glyph = 0; glyph < 256; ++glyph) {
        const float cx = float(glyph % 16) * 0.0625f;
        const float cy = float(glyph / 16) * 0.0625f;
        glNewList(fontListBase + glyph, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(cx, 1.0f - cy - 0.0625f);
        glVertex2i(0, 0);
        glTexCoord2f(cx + 0.0625f, 1.0f - cy - 0.0625f);
        glVertex2i(16, 0);
        glTexCoord2f(cx + 0.0625f, 1.0f - cy);
        glVertex2i(16, 16);
        glTexCoord2f(cx, 1.0f - cy);
        glVertex2i(0, 16);
        glEnd();
        // Cells are 16 wide but placed 10 apart: each glyph moves the origin on.
        glTranslated(10.0, 0.0, 0.0);
        glEndList();
    }
}

void printText(int x, int y, const char* text, int charSet, bool paused) {
    // Set 1 is the highest; a negative set would reach below the font's lists.
    charSet = charSet > 1 ? 1 : (charSet < 0 ? 0 : charSet);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, paused ? 1.0f : 0.6f);
    glBindTexture(GL_TEXTURE_2D, textureNameOf(fontTexture));
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(x, y, 0.0);
    // Bytes are signed: with set 1 the codes 160 to 255 reach glyphs 0 to 95.
    glListBase(fontListBase - 32 + 128 * GLuint(charSet));
    glCallLists(GLsizei(std::strlen(text)), GL_BYTE, text);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}
