/*
 * Draws text over the current OpenGL picture in 640 x 480 units, with y growing upwards. The
 * corner line is drawn first at the bottom, and the height returned for it is where the block of
 * wrapped problems starts. Each block is one translucent box followed by its text, in that order,
 * so that the box darkens the picture and not the letters.
 */
#include "tools/h7/preview/preview_overlay.h"

#include "text/font.h"

#include "platform/gl.h"

#include <algorithm>

namespace {

// The font's glyph advance and line height on the 640 x 480 picture.
constexpr int glyphAdvance = 10;
constexpr int lineHeight = 16;
constexpr int maxProblemLines = 8;

// A translucent black box behind text, on the picture's 640 x 480 units;
// the model-view matrix is the identity.
void drawBacking(int x, int y, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 0.0, 480.0, -1.0, 1.0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.7f);
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x + width, y);
    glVertex2i(x + width, y + height);
    glVertex2i(x, y + height);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Lines from the bottom up, starting at `y`; the y above the last.
int drawLines(const std::vector<std::string>& lines, int y, bool paused) {
    // The longest line sets the box's width: 20 characters at y 8 give a box from (4, 5), 208 wide
    // and 20 high, which leaves 4 units on either side of the text.
    size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    drawBacking(4, y - 3, int(widest) * glyphAdvance + 8, int(lines.size()) * lineHeight + 4);
    for (size_t i = 0; i < lines.size(); ++i)
        printText(8, y + int(lines.size() - 1 - i) * lineHeight, lines[i].c_str(), 0, paused);
    // One line at y 8 returns 30; the next box then starts at 27, 2 units above the top of this
    // one at 25.
    return y + int(lines.size()) * lineHeight + 6;
}

}  // namespace

// A blank right at the limit counts, so a word that just fills the columns stays whole, while a
// longer one is cut. With 6 columns "aaaa bbbb" gives "aaaa" and "bbbb". `columns` must be at
// least 1, or `begin` could stop advancing.
std::vector<std::string> wrappedLines(const std::string& text, int columns) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = std::min(text.size(), begin + size_t(columns));
        if (end < text.size()) {
            const size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > begin) end = blank;
            while (end > begin + 1 && text[end - 1] == ' ') --end;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
        while (begin < text.size() && text[begin] == ' ') ++begin;
    }
    return lines;
}

void drawPreviewOverlay(const std::string& cornerLine, const std::vector<Finding>& problems, bool paused) {
    glClear(GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    int y = drawLines({cornerLine}, 8, paused);
    std::vector<std::string> lines;
    for (const Finding& problem : problems)
        for (const std::string& line : wrappedLines(problem.text())) lines.push_back(line);
    // Ten lines keep the first 7 and count the other 3, which makes 8 with the counting line.
    if (lines.size() > size_t(maxProblemLines)) {
        const size_t rest = lines.size() - size_t(maxProblemLines - 1);
        lines.resize(size_t(maxProblemLines - 1));
        lines.push_back("... " + std::to_string(rest) + " more lines: Space shows the console");
    }
    // An empty list would still draw a small bare box.
    if (!lines.empty()) drawLines(lines, y, paused);
    glEnable(GL_DEPTH_TEST);
}
