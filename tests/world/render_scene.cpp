/*
 * Writes the small worlds that the renderer tests draw, and sets up OpenGL for drawing them. The
 * builders append to the writer they are given and return it for chaining; a count goes in before
 * the elements it announces, as squareScene shows.
 */
#include "world/render_scene.h"

#include "app/window.h"

#include <cmath>

Transform at(Vec3 position) { return {{}, 0.0f, position, {}}; }

// For example x = 0.6 gives 320 + 152 = 472. Rows grow with y, so a higher point has a larger row.
int screenX(float x) { return 320 + int(std::lround(x * pixelsPerUnit)); }
int screenY(float y) { return 240 + int(std::lround(y * pixelsPerUnit)); }

WorldWriter& frontCamera(WorldWriter& w) {
    return w.cameraCount(1).newCamera().cameraEye(at({0, 0, 3})).cameraCenter(at({0, 0, 0}));
}

WorldWriter& opaqueMaterial(WorldWriter& w, Vec3 ambient) {
    return w.newMaterial().ambient(ambient).diffuse(ambient).transparency(0.0f);
}

WorldWriter& squareBody(WorldWriter& w, Vec3 centre, float half, int32_t material, bool facingAway) {
    const float x = centre.x, y = centre.y, z = centre.z;
    w.newBody().vertices({{x - half, y - half, z}, {x + half, y - half, z}, {x + half, y + half, z}, {x - half, y + half, z}});
    // Facing away swaps the last two indices of each triangle. The texture faces below swap the
    // same way, so every corner keeps its own texture coordinates.
    if (facingAway)
        w.faces({{material, 0, 2, 1}, {material, 0, 3, 2}});
    else
        w.faces({{material, 0, 1, 2}, {material, 0, 2, 3}});
    w.textureVertices({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    if (facingAway)
        w.textureFaces({{0, 2, 1}, {0, 3, 2}});
    else
        w.textureFaces({{0, 1, 2}, {0, 2, 3}});
    return w.bodyMaterial(material);
}

WorldWriter& squareScene(WorldWriter& w, Vec3 ambient, float half) {
    w.materialCount(1);
    opaqueMaterial(w, ambient);
    w.objectCount(1);
    squareBody(w, {0, 0, 0}, half, 0);
    return frontCamera(w);
}

void RenderTest::SetUp() {
    GlTest::SetUp();
    initGLState();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (GLenum capability : {GL_LIGHTING, GL_BLEND, GL_CULL_FACE, GL_TEXTURE_2D, GL_COLOR_MATERIAL})
        glDisable(capability);
    for (int i = 0; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
}

void RenderTest::read(World& world, const WorldWriter& w) { ASSERT_EQ(readWritten(world, w), ""); }

void RenderTest::renderAt(World& world, int32_t t) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world.render(t);
}
