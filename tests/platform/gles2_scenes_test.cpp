// Small scenes, each drawn by the system's OpenGL and by the engine's OpenGL
// 1.1 layer on an ES 2.0 context (in one process, one context after the
// other), picture against picture: every feature the layer stands in for.
#include "platform/gl.h"
#include "support/two_renderers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A unit sphere of triangles, each vertex with its own normal and texture coordinate.
void sphere(int slices) {
    auto corner = [](float a, float b) {
        const float x = std::cos(a) * std::sin(b), y = std::cos(b), z = std::sin(a) * std::sin(b);
        glNormal3f(x, y, z);
        glTexCoord2f(a / 6.2832f, b / 3.1416f);
        glVertex3f(x, y, z);
    };
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < slices; ++i)
        for (int j = 0; j < slices; ++j) {
            const float a0 = 6.2832f * i / slices, a1 = 6.2832f * (i + 1) / slices;
            const float b0 = 3.1416f * j / slices, b1 = 3.1416f * (j + 1) / slices;
            corner(a0, b0), corner(a1, b0), corner(a1, b1);
            corner(a0, b0), corner(a1, b1), corner(a0, b1);
        }
    glEnd();
}

void inFront(float distance = 3.0f) {
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -distance);
}

void lightOne(const GLfloat position[4], const GLfloat diffuse[4]) {
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
}

// A checker of 8 x 8 texels in two colours, bound with linear filters.
void checkerTexture(GLenum wrap) {
    unsigned char texels[8 * 8 * 3];
    for (int i = 0; i < 64; ++i) {
        const bool light = ((i % 8) + (i / 8)) % 2 == 0;
        texels[i * 3 + 0] = light ? 240 : 30;
        texels[i * 3 + 1] = light ? 200 : 60;
        texels[i * 3 + 2] = light ? 40 : 160;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrap));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_TEXTURE_2D);
}

void texturedQuad(float low, float high) {
    glBegin(GL_QUADS);
    glTexCoord2f(low, low);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glTexCoord2f(high, low);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glTexCoord2f(high, high);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glTexCoord2f(low, high);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
}

void directionalDiffuse() {
    const GLfloat position[4] = {1.0f, 1.0f, 1.0f, 0.0f}, diffuse[4] = {1.0f, 0.8f, 0.6f, 1.0f};
    lightOne(position, diffuse);
    inFront();
    sphere(24);
}

void positionalWithAttenuation() {
    const GLfloat position[4] = {0.8f, 0.6f, -1.6f, 1.0f}, diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat linear[1] = {0.6f};
    glLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, linear);
    lightOne(position, diffuse);
    inFront();
    sphere(24);
}

void specularHighlight() {
    const GLfloat position[4] = {-1.0f, 1.0f, 2.0f, 0.0f}, white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_SPECULAR, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 20.0f);
    lightOne(position, white);
    inFront();
    sphere(32);
}

void ambientAndEmission() {
    const GLfloat position[4] = {0.0f, 1.0f, 0.0f, 0.0f}, diffuse[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    const GLfloat ambient[4] = {0.5f, 0.2f, 0.2f, 1.0f}, emission[4] = {0.0f, 0.15f, 0.3f, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    lightOne(position, diffuse);
    inFront();
    sphere(24);
}

// Two lights at once, one of them the default-white light 0.
void twoLights() {
    const GLfloat position[4] = {-1.0f, 0.0f, 0.5f, 0.0f}, red[4] = {0.8f, 0.1f, 0.1f, 1.0f};
    const GLfloat zeroPosition[4] = {1.0f, -0.5f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, zeroPosition);
    glEnable(GL_LIGHT0);
    lightOne(position, red);
    inFront();
    sphere(24);
    glDisable(GL_LIGHT0);
}

// Colour material: each vertex's colour stands for the material's ambient
// and diffuse, then (a second sphere) for its specular.
void colourMaterial() {
    const GLfloat position[4] = {1.0f, 1.0f, 1.0f, 0.0f}, white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_SPECULAR, white);
    lightOne(position, white);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glLoadIdentity();
    glTranslatef(-1.1f, 0.0f, -4.0f);
    glColor3f(0.9f, 0.3f, 0.1f);
    sphere(20);
    glColorMaterial(GL_FRONT_AND_BACK, GL_SPECULAR);
    glMaterialf(GL_FRONT, GL_SHININESS, 10.0f);
    glTranslatef(2.2f, 0.0f, 0.0f);
    glColor3f(0.2f, 0.9f, 0.4f);
    sphere(20);
    glDisable(GL_COLOR_MATERIAL);
}

// A faceted body: one normal per face, given between the faces' vertices inside one glBegin.
void facetedNormals() {
    const GLfloat position[4] = {1.0f, 2.0f, 3.0f, 0.0f}, white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    lightOne(position, white);
    inFront();
    glRotatef(30.0f, 1.0f, 1.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    for (int face = 0; face < 8; ++face) {
        const float sx = face & 1 ? 1.0f : -1.0f, sy = face & 2 ? 1.0f : -1.0f, sz = face & 4 ? 1.0f : -1.0f;
        glNormal3f(sx * 0.577f, sy * 0.577f, sz * 0.577f);
        glVertex3f(sx, 0.0f, 0.0f);
        glVertex3f(0.0f, sy, 0.0f);
        glVertex3f(0.0f, 0.0f, sz);
    }
    glEnd();
}

// Colours on two of three vertices and one colour per triangle, as the
// background sun and the loading screen give them.
void attributesInsideOneBegin() {
    inFront();
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.8f, 0.0f);
    glVertex3f(-1.2f, -0.8f, 0.0f);
    glColor3f(1.0f, 0.2f, 0.0f);
    glVertex3f(0.0f, -0.8f, 0.0f);
    glVertex3f(-0.6f, 0.8f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        glColor4f(0.2f * i, 0.9f - 0.2f * i, 0.5f, 1.0f);
        glVertex3f(0.1f + 0.3f * i, -0.8f, 0.0f);
        glVertex3f(0.35f + 0.3f * i, -0.8f, 0.0f);
        glVertex3f(0.2f + 0.3f * i, 0.6f, 0.0f);
    }
    glEnd();
}

void linearFog() {
    glFogf(GL_FOG_START, 2.0f);
    glFogf(GL_FOG_END, 6.0f);
    const GLfloat grey[4] = {0.5f, 0.5f, 0.6f, 1.0f};
    glFogfv(GL_FOG_COLOR, grey);
    glEnable(GL_FOG);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glColor3f(1.0f, 0.2f, 0.2f);
    glVertex3f(-1.0f, -1.0f, -1.5f);
    glColor3f(0.2f, 1.0f, 0.2f);
    glVertex3f(1.0f, -1.0f, -1.5f);
    glColor3f(0.2f, 0.2f, 1.0f);
    glVertex3f(1.5f, 1.0f, -7.0f);
    glColor3f(1.0f, 1.0f, 0.2f);
    glVertex3f(-1.5f, 1.0f, -7.0f);
    glEnd();
    glDisable(GL_FOG);
}

void sphereMap() {
    checkerTexture(GL_REPEAT);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    inFront();
    sphere(32);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
}

// Glyph-like lists (a quad each, then a step to the right) called for a string.
void displayListString() {
    const GLuint base = glGenLists(3);
    for (GLuint i = 0; i < 3; ++i) {
        glNewList(base + i, GL_COMPILE);
        glBegin(GL_QUADS);
        glColor3f(0.3f * float(i + 1), 0.5f, 1.0f - 0.3f * float(i));
        glVertex2f(0.0f, 0.0f);
        glVertex2f(0.2f, 0.0f);
        glVertex2f(0.2f, 0.3f + 0.1f * float(i));
        glVertex2f(0.0f, 0.3f + 0.1f * float(i));
        glEnd();
        glTranslated(0.25, 0.0, 0.0);
        glEndList();
    }
    glLoadIdentity();
    glTranslated(-1.0, 0.0, -3.0);
    glListBase(base - 'A');
    const char text[] = "ABCCAB";
    glCallLists(6, GL_BYTE, text);
}

// Line strips in every direction at one width: x-major and y-major segments.
void lineStar(float lineWidth) {
    glLineWidth(lineWidth);
    inFront(4.0f);
    for (int i = 0; i < 12; ++i) {
        const float angle = 0.5236f * float(i) + 0.1f;
        glBegin(GL_LINE_STRIP);
        glColor3f(1.0f, 0.5f + 0.04f * float(i), 0.2f);
        glVertex3f(0.2f * std::cos(angle), 0.2f * std::sin(angle), 0.0f);
        glVertex3f(1.3f * std::cos(angle), 1.3f * std::sin(angle), 0.0f);
        glEnd();
    }
    glLineWidth(1.0f);
}

void linesOf1() { lineStar(1.0f); }
void linesOf3() { lineStar(3.0f); }
void linesOf6() { lineStar(6.0f); }

void linesOf90() {
    glLineWidth(90.0f);
    inFront(4.0f);
    glBegin(GL_LINE_STRIP);
    glColor3f(0.9f, 0.6f, 0.1f);
    glVertex3f(-1.2f, -0.6f, 0.0f);
    glVertex3f(1.2f, -0.3f, 0.0f);
    glColor3f(0.1f, 0.6f, 0.9f);
    glVertex3f(0.9f, 1.0f, 0.0f);
    glEnd();
    glLineWidth(1.0f);
}

// The triangles above copied, x, y, width x height of them, into a texture
// clamped across s, then the view cleared and the texture drawn back over a
// quad larger than the copy, with texture coordinates from `low` to `high`:
// added at 0.8 as the blur adds its layers, or opaque.
void copyAndDrawBack(GLint x, GLint y, GLsizei width, GLsizei height, float low, float high, bool added) {
    glDisable(GL_DEPTH_TEST);
    attributesInsideOneBegin();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, x, y, width, height, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    if (added) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    glColor4f(1.0f, 1.0f, 1.0f, added ? 0.8f : 1.0f);
    inFront(2.5f);
    texturedQuad(low, high);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

// The blur's copy: a square of the picture added back over a cleared view.
void blurCopy() { copyAndDrawBack(192, 112, 256, 256, -0.2f, 1.2f, true); }

// The blur's copy at a picture size whose capture square is no power of two
// on a side (600 rows: 640): ES 2.0 samples such a texture only clamped to
// its edge and unfiltered, so the layer wraps (t repeats) and filters it, and
// GL_CLAMP's border (across s) is its own. Texture coordinates beyond 0..1
// show the wrap and the border; each texel covers several pixels, so the
// filter shows.
void copyOfNoPowerOfTwo() { copyAndDrawBack(150, 90, 300, 180, -0.3f, 1.3f, false); }

void clampedTexture() {
    checkerTexture(GL_CLAMP);
    glColor3f(1.0f, 1.0f, 1.0f);
    inFront(2.8f);
    texturedQuad(-0.5f, 1.5f);
    glDisable(GL_TEXTURE_2D);
}

// A picture whose sides are no powers of two, mipmapped by GLU and drawn small.
void mipmappedPicture() {
    std::vector<unsigned char> rgba(100 * 60 * 4);
    for (size_t i = 0; i < 100 * 60; ++i) {
        const size_t x = i % 100, y = i / 100;
        rgba[i * 4 + 0] = (unsigned char)(x * 2);
        rgba[i * 4 + 1] = (unsigned char)(y * 4);
        rgba[i * 4 + 2] = (unsigned char)((x / 10 + y / 10) % 2 ? 220 : 40);
        rgba[i * 4 + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 100, 60, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    inFront(9.0f);
    texturedQuad(0.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
}

// The body path: vertex arrays of positions, normals and texture
// coordinates under lighting, inside the client attribute stack.
void vertexArrays() {
    struct Corner {
        float position[3], normal[3], texCoord[2];
    };
    // A band around the y axis, 16 faces of two triangles.
    std::vector<Corner> corners;
    auto add = [&](float angle, float y) {
        const float x = std::cos(angle), z = std::sin(angle);
        corners.push_back({{x, y, z}, {x, 0.0f, z}, {angle, y}});
    };
    for (int i = 0; i < 16; ++i) {
        const float a0 = 0.3927f * float(i), a1 = 0.3927f * float(i + 1);
        add(a0, -1.0f), add(a1, -1.0f), add(a1, 1.0f);
        add(a0, -1.0f), add(a1, 1.0f), add(a0, 1.0f);
    }
    const GLfloat position[4] = {1.0f, 0.5f, 1.0f, 0.0f}, diffuse[4] = {0.9f, 0.9f, 0.7f, 1.0f};
    lightOne(position, diffuse);
    inFront(4.0f);
    glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Corner), corners[0].position);
    glNormalPointer(GL_FLOAT, sizeof(Corner), corners[0].normal);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(corners.size()));
    glPopClientAttrib();
}

struct Scene {
    const char* name;
    void (*draw)();
};

const Scene scenes[] = {
    {"DirectionalDiffuse", directionalDiffuse},
    {"PositionalWithAttenuation", positionalWithAttenuation},
    {"SpecularHighlight", specularHighlight},
    {"AmbientAndEmission", ambientAndEmission},
    {"TwoLights", twoLights},
    {"ColourMaterial", colourMaterial},
    {"FacetedNormals", facetedNormals},
    {"AttributesInsideOneBegin", attributesInsideOneBegin},
    {"LinearFog", linearFog},
    {"SphereMap", sphereMap},
    {"DisplayListString", displayListString},
    {"LinesOf1", linesOf1},
    {"LinesOf3", linesOf3},
    {"LinesOf6", linesOf6},
    {"LinesOf90", linesOf90},
    {"BlurCopy", blurCopy},
    {"CopyOfNoPowerOfTwo", copyOfNoPowerOfTwo},
    {"ClampedTexture", clampedTexture},
    {"MipmappedPicture", mipmappedPicture},
    {"VertexArrays", vertexArrays},
};

// The share of pixels that are not the clear colour: the scene drew something.
double drawnShare(const RgbPicture& picture) {
    const unsigned char clear[3] = {26, 51, 77};  // initGLState's clear colour
    size_t drawn = 0;
    for (size_t i = 0; i < picture.rgb.size(); i += 3)
        if (std::abs(picture.rgb[i] - clear[0]) > 2 || std::abs(picture.rgb[i + 1] - clear[1]) > 2 ||
            std::abs(picture.rgb[i + 2] - clear[2]) > 2)
            ++drawn;
    return double(drawn) / double(picture.rgb.size() / 3);
}

class Gles2Scene : public ::testing::TestWithParam<Scene> {};

TEST_P(Gles2Scene, DrawsAsTheSystemOpenGlDoes) {
    const RgbPicture system = drawThrough(false, GetParam().draw);
    const RgbPicture layer = drawThrough(true, GetParam().draw);
    ASSERT_FALSE(system.rgb.empty() || layer.rgb.empty());
    EXPECT_GT(drawnShare(system), 0.005) << "the scene draws nothing to compare";
    const PictureDifference d = comparePictures(system, layer);
    const double mean = (d.meanAbsolute[0] + d.meanAbsolute[1] + d.meanAbsolute[2]) / 3.0;
    EXPECT_LE(d.shareOver16, 0.01) << describe(d);
    EXPECT_LE(mean, 1.0) << describe(d);
}

INSTANTIATE_TEST_SUITE_P(Features, Gles2Scene, ::testing::ValuesIn(scenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

// RGB read-back packs rows to GL_PACK_ALIGNMENT: 3 pixels of 3 bytes, each
// row padded to 12 bytes at alignment 4, the padding left alone.
TEST(Gles2ReadBack, RgbRowsFollowThePackAlignment) {
    std::vector<unsigned char> rows[2];
    for (bool openGlEs2 : {false, true}) {
        std::vector<unsigned char>& bytes = rows[openGlEs2];
        drawThrough(openGlEs2, [&] {
            glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            bytes.assign(24, 0xAB);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(10, 10, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
        });
    }
    const std::vector<unsigned char> row = {51, 102, 153, 51, 102, 153, 51, 102, 153, 0xAB, 0xAB, 0xAB};
    std::vector<unsigned char> expected = row;
    expected.insert(expected.end(), row.begin(), row.end());
    EXPECT_EQ(rows[0], expected);
    EXPECT_EQ(rows[1], expected);
}

}  // namespace
