// Triangles sent as one vertex array per pass draw the same picture as the
// same triangles sent vertex by vertex with normals recomputed every pass.
#include "media/texture.h"
#include "world/render_scene.h"

#include <gtest/gtest.h>

#include "platform/gl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using TriangleArrayTest = RenderTest;

// A rippled square of 2 n² triangles about centre, with texture coordinates
// 0..1 across it: smooth normals differ from face normals everywhere. A
// ripple of 0 leaves it flat.
WorldWriter& rippledBody(WorldWriter& w, Vec3 centre, int32_t material, float ripple = 0.08f, int n = 16) {
    std::vector<Vec3> vertices;
    std::vector<TextureVertex> textureVertices;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            float u = float(j) / n, v = float(i) / n;
            float height = ripple * std::sin(7.0f * u) * std::cos(5.0f * v);
            vertices.push_back({centre.x + 0.35f * (2 * u - 1), centre.y + 0.35f * (2 * v - 1), centre.z + height});
            textureVertices.push_back({u, v});
        }
    }
    std::vector<FaceRecord> faces;
    std::vector<TextureFaceRecord> textureFaces;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            int32_t a = i * (n + 1) + j, b = a + 1, c = a + n + 1, d = c + 1;
            faces.push_back({material, a, b, d});
            faces.push_back({material, a, d, c});
            textureFaces.push_back({a, b, d});
            textureFaces.push_back({a, d, c});
        }
    }
    return w.newBody().vertices(vertices).faces(faces).textureVertices(textureVertices).textureFaces(textureFaces)
        .bodyMaterial(material);
}

// Bodies of every kind of material, lit by a fixed and a moving light.
// multiPassRipple shapes the bodies whose materials draw more than one pass.
WorldWriter everyPath(float multiPassRipple) {
    WorldWriter w;
    w.materialCount(7);
    opaqueMaterial(w, {0.9f, 0.8f, 0.7f});                      // smooth
    opaqueMaterial(w, {0.3f, 0.9f, 0.6f}).faceted();            // per face
    opaqueMaterial(w, {0.8f, 0.3f, 0.3f}).twoSided();           // both sides
    opaqueMaterial(w, {1, 1, 1}).diffuseMap().mapScale(1.5f, -2).mapOffset(0.25f, 0.1f);
    opaqueMaterial(w, {1, 1, 1}).diffuseMap().reflectionMap();  // three passes
    opaqueMaterial(w, {0.5f, 0.5f, 1}).shininess(0.3f);
    w.newMaterial().ambient({1, 1, 0}).transparency(0.4f);      // last: no depth test after it
    w.objectCount(8);
    rippledBody(w, {-0.8f, 0.4f, 0}, 0).objectTransform({{0, 1, 0}, 30.0f, {0, 0, 0}, {}});
    rippledBody(w, {0, 0.4f, 0}, 1);
    rippledBody(w, {0.8f, 0.4f, 0}, 2).objectTransform({{0, 1, 0}, 150.0f, {0, 0, 0}, {}});
    rippledBody(w, {-0.8f, -0.4f, 0}, 3, multiPassRipple).objectTransform({{1, 1, 0}, 20.0f, {0, 0, 0}, {}});
    rippledBody(w, {0, -0.4f, 0}, 4, multiPassRipple).positionSamples({{30, {0.1f, 0.2f, 0}}, {0, {0, 0, 0}}});
    rippledBody(w, {0.8f, -0.4f, 0}, 5);
    rippledBody(w, {0.4f, 0, 0.2f}, 6);
    rippledBody(w, {-0.4f, 0, -0.2f}, 0);
    frontCamera(w);
    w.lightCount(2).newLight().lightEye(at({-1, 1, 1})).lightColor({1, 1, 1}).lightIntensity(0.7f);
    w.newLight().lightEye(at({1, 0.5f, 0.5f})).lightColor({1, 0.6f, 0.2f}).lightIntensity(0.9f);
    w.positionSamples({{30, {-1, 0.5f, 0.5f}}, {0, {1, 0.5f, 0.5f}}});
    return w;
}

// A smooth pattern sampled with linear filtering shows the smallest change
// of a texture coordinate.
void makePatternTexture(int32_t number, int seed) {
    std::vector<unsigned char> rgb;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c) rgb.push_back((unsigned char)((x * (4 + c + seed) + y * (7 - c)) & 255));
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textureNames[number] = name;
}

struct Frame {
    std::vector<unsigned char> pixels;
    GLfloat normal[3] = {};    // OpenGL keeps three components of the current normal
    GLfloat texCoord[4] = {};
};

Frame drawFrame(World& world, int32_t t, bool immediately) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world.render(t, immediately ? TriangleSubmission::vertexByVertex : TriangleSubmission::arrays);
    Frame frame;
    frame.pixels.resize(640 * 480 * 4);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    glGetFloatv(GL_CURRENT_NORMAL, frame.normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, frame.texCoord);
    return frame;
}

// Both worlds read from the same bytes, with the pattern textures.
void readTwice(const WorldWriter& w, World& arrays, World& immediate) {
    makePatternTexture(50, 0);
    makePatternTexture(51, 3);
    for (World* world : {&arrays, &immediate}) {
        ASSERT_EQ(readWritten(*world, w), "");
        world->materials[3].diffuseMap->texture = 50;
        world->materials[4].diffuseMap->texture = 51;
        world->materials[4].reflectionMap->texture = 50;
    }
}

struct Difference {
    size_t bytes = 0;  // of 640 x 480 x 4
    int most = 0;      // the largest difference of one byte
};

Difference compare(const Frame& a, const Frame& b) {
    Difference d;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        int step = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        d.bytes += step != 0;
        d.most = std::max(d.most, step);
    }
    return d;
}

// In the first frame every pass over a curved body sees the normals of the
// first computeNormals in both ways of sending (the bodies drawn more than
// once are flat, so recomputing does not move their normals): the pictures
// and the current normal and texture coordinate left behind are identical.
TEST_F(TriangleArrayTest, FirstFrameIsIdenticalToVertexByVertex) {
    World arrays, immediate;
    readTwice(everyPath(0.0f), arrays, immediate);
    Frame expected = drawFrame(immediate, 0, true);
    Frame actual = drawFrame(arrays, 0, false);
    Difference d = compare(expected, actual);
    EXPECT_EQ(d.bytes, 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(actual.normal[i], expected.normal[i]) << "current normal " << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(actual.texCoord[i], expected.texCoord[i]) << "current texture coordinate " << i;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    size_t drawn = 0;  // every kind of body shows
    for (size_t i = 0; i < actual.pixels.size(); i += 4) drawn += actual.pixels[i] != 26 || actual.pixels[i + 2] != 76;
    EXPECT_GT(drawn, 640u * 480u / 4);
}

// Recomputed at every pass, vertex normals move by a rounding step each time
// (about 1e-7); the arrays keep those of the first computation. Over several
// frames that shows in a few colour bytes by one step, nowhere more.
TEST_F(TriangleArrayTest, LaterFramesDifferOnlyByTheRoundingOfRecomputedNormals) {
    World arrays, immediate;
    readTwice(everyPath(0.08f), arrays, immediate);
    for (int32_t t : {0, 300, 650, 1200}) {
        Difference d = compare(drawFrame(immediate, t, true), drawFrame(arrays, t, false));
        EXPECT_LE(d.most, 1) << "at " << t << " ms";
        EXPECT_LT(d.bytes, 640u * 480u * 4 / 10000) << "at " << t << " ms";
    }
}

}  // namespace
