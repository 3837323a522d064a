// The console's store of lines and its overlay.
#include "text/console.h"

#include "text/font.h"

#include "platform/gl.h"

#include <algorithm>
#include <cstring>

Console console;

void ConsoleLine::clear() {
    std::memset(text, ' ', 79);
    text[79] = '\0';
}

void ConsoleLine::set(const char* message) {
    clear();
    std::memcpy(text, message, std::min<size_t>(std::strlen(message), 78));
}

Console::Console() : visibleLines(25) {
    for (ConsoleLine& line : lines) std::strcpy(line.text, "#");
}

void printToConsole(const char* text) { console.print(text); }

void Console::print(const char* text) {
    std::memmove(&lines[1], &lines[0], sizeof(ConsoleLine) * (lineCount - 1));
    lines[0].set(text);
    if (printListener) printListener(text);
}

// One unit in front of the eye under the presentation's perspective this quad
// fills the view: a dark blue gradient, lighter to the right.
static void drawBackdrop() {
    glTranslatef(-0.552f, -0.416f, -1.0f);
    glBegin(GL_QUADS);
    glColor4f(0.0f, 0.0f, 0.2f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glColor4f(0.0f, 0.0f, 0.3f, 1.0f);
    glVertex3f(0.0f, 0.83f, 0.0f);
    glColor4f(0.0f, 0.2f, 0.3f, 1.0f);
    glVertex3f(1.108f, 0.83f, 0.0f);
    glColor4f(0.0f, 0.1f, 0.2f, 1.0f);
    glVertex3f(1.108f, 0.0f, 0.0f);
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

void Console::draw(bool paused) {
    glClear(GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    if (paused) drawBackdrop();
    // The oldest visible line at the top, the newest at y = 54.
    for (int i = 0; i < visibleLines; ++i) printText(0, 438 - 16 * i, lines[visibleLines - 1 - i].text, 0, paused);
}
