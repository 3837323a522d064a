// A world light handed to OpenGL.
#include "world/light.h"

#include "platform/gl.h"

bool Light::bound() const { return glLight >= GL_LIGHT1 && glLight <= GL_LIGHT7; }

// The world files give positions with y up in their third component, so y and
// z change places on the way to OpenGL. w = 1 places the light at that point,
// under the model-view matrix of the moment (the camera's).
void Light::apply() {
    if (!bound()) return;
    const GLenum id = GLenum(glLight);
    const Vec3& p = eye.transform.position;
    const GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat diffuse[4] = {color.x * intensity, color.y * intensity, color.z * intensity, 1.0f};
    const GLfloat position[4] = {p.x, p.z, p.y, 1.0f};
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(id, GL_AMBIENT, ambient);
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_POSITION, position);
    glLightfv(id, GL_SPECULAR, specular);
    glEnable(id);
}
