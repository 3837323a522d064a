// A body drawn with its material: colours, maps, translucency and the extra
// passes of reflective and textured materials.
#include "media/texture.h"
#include "text/console.h"
#include "world/body.h"
#include "world/material.h"

#include "platform/gl.h"

namespace {

const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The OpenGL name of a map's texture; name 0 for a missing map.
GLuint textureName(const TextureMap* map) {
    return map ? textureNameOf(map->texture) : 0;
}

void setFrontColour(GLenum property, const Vec3& rgb) {
    const GLfloat rgba[4] = {rgb.x, rgb.y, rgb.z, 1.0f};
    glMaterialfv(GL_FRONT, property, rgba);
}

// Textured base, then the reflection map added through sphere-mapped
// coordinates without writing depth, so it lands exactly on the base.
void drawReflective(Body& body, const Material& m, TriangleSubmission submission) {
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glColor4fv(white);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName(m.diffuseMap.get()));
    body.drawTriangles(submission);

    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, textureName(m.reflectionMap.get()));
    body.drawTriangles(submission);

    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// A specular highlight added on top of the textured body.
void drawHighlight(Body& body, TriangleSubmission submission) {
    glDisable(GL_TEXTURE_2D);
    glColorMaterial(GL_FRONT_AND_BACK, GL_SPECULAR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, black);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 20.0f);
    body.drawTriangles(submission);
    glDisable(GL_BLEND);
}

bool shinyWithoutMaps(const Material& m) { return m.shininess != 0.0f && !m.hasDiffuseMap && !m.hasReflectionMap; }

}  // namespace

// The console line belongs to every frame that draws the body, so a frame
// replayed without drawing says it too.
void Body::advance(int32_t timeMs) {
    if (!material) return;
    node.samplePosition(timeMs);
    if (shinyWithoutMaps(*material)) console.print("shiny");
}

// A body without a material has nothing to be drawn with and is skipped.
void Body::draw(TriangleSubmission submission) {
    if (!material) return;
    const Material& m = *material;
    glPushMatrix();
    // Rotating first turns the body's position about the axis along with it.
    const Transform& pose = node.transform;
    glRotatef(pose.angle, pose.axis.x, pose.axis.y, pose.axis.z);
    glTranslatef(pose.position.x, pose.position.y, pose.position.z);

    glDisable(GL_BLEND);
    if (m.twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    setFrontColour(GL_DIFFUSE, m.diffuse);
    setFrontColour(GL_AMBIENT, m.ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialf(GL_FRONT, GL_SHININESS, 0.0f);
    // From here the current colour is the ambient and the diffuse reflectance:
    // bodies are lit in their ambient colour.
    glColor3f(m.ambient.x, m.ambient.y, m.ambient.z);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    if (m.hasDiffuseMap && !m.hasReflectionMap) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureName(m.diffuseMap.get()));
    } else if (shinyWithoutMaps(m)) {
        glMaterialfv(GL_FRONT, GL_SPECULAR, white);
        glMaterialf(GL_FRONT, GL_SHININESS, 60.0f);
    }

    // Depth testing stays off for the bodies drawn after a translucent one;
    // the shape pass turns it on again.
    if (m.opacity != 1.0f) {
        glEnable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(m.ambient.x, m.ambient.y, m.ambient.z, m.opacity);
    }

    if (m.hasReflectionMap)
        drawReflective(*this, m, submission);
    else
        drawTriangles(submission);
    glEnable(GL_CULL_FACE);
    if (m.hasDiffuseMap) drawHighlight(*this, submission);
    glPopMatrix();
}
