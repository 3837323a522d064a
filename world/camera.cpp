// The view through a world camera.
#include "world/camera.h"

#include "platform/gl.h"

// The camera's fov is not applied: the projection stays the window's.
void Camera::look() {
    const Vec3& e = eye.transform.position;
    const Vec3& c = center.transform.position;
    gluLookAt(e.x, e.y, e.z, c.x, c.y, c.z, 0.0, 1.0, 0.0);
}
