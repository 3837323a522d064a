/*
 * Keeps light and material parameters in the shared state, since ES 2.0 has no calls for them.
 * Each setter first checks whether a display list is being compiled and, if so, records itself to
 * run again when the list is called; otherwise it checks its arguments and writes to state(). The
 * query reads the same state back at once. Bad arguments are reported through stateError and
 * change nothing.
 */
#include "platform/gles2/lighting.h"

#include "platform/gles2/lists.h"
#include "platform/gles2/state.h"

#include <algorithm>

namespace gles2 {

namespace {

// Gives a pointer into the shared state, or null once the error is reported, so callers only have
// to return on null. GL_LIGHT0 + 3 gives lights[3]; GL_LIGHT0 + 8 is refused. `function` is the
// OpenGL name used in the report.
Light* light(GLenum id, const char* function) {
    if (id < GL_LIGHT0 || id >= GL_LIGHT0 + 8) {
        stateError(function, "no such light");
        return nullptr;
    }
    return &state().lights[id - GL_LIGHT0];
}

Vec4 four(const GLfloat* values) { return {values[0], values[1], values[2], values[3]}; }

// The back faces are lit with the front material (no two-sided lighting),
// so GL_BACK alone is kept nowhere.
bool front(GLenum face, const char* function) {
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) return true;
    stateError(function, "a back material, which one-sided lighting never uses");
    return false;
}

}  // namespace

void APIENTRY lightfv(GLenum id, GLenum name, const GLfloat* values) {
    if (recording()) {
        // The list may be called long after the caller's array is gone, so the closure holds the
        // values themselves and passes its own copy on.
        const Vec4 copied = four(values);
        return record([=] { lightfv(id, name, copied.data()); });
    }
    Light* l = light(id, "glLightfv");
    if (!l) return;
    switch (name) {
    case GL_AMBIENT: l->ambient = four(values); break;
    case GL_DIFFUSE: l->diffuse = four(values); break;
    case GL_SPECULAR: l->specular = four(values); break;
    // The position is taken to eye space by the model-view matrix of this moment, so later matrix
    // calls do not move the light. From a list, it is the matrix current when the list is called.
    case GL_POSITION: l->position = transform(state().matrices.modelView(), four(values)); break;
    case GL_CONSTANT_ATTENUATION: l->attenuation[0] = values[0]; break;
    case GL_LINEAR_ATTENUATION: l->attenuation[1] = values[0]; break;
    case GL_QUADRATIC_ATTENUATION: l->attenuation[2] = values[0]; break;
    default: stateError("glLightfv", "a parameter the layer does not have (spot lights)"); break;
    }
}

// Not recorded: OpenGL runs queries at once even while a list is compiled. After an error `values`
// is left as it was.
void APIENTRY getLightfv(GLenum id, GLenum name, GLfloat* values) {
    const Light* l = light(id, "glGetLightfv");
    if (!l) return;
    switch (name) {
    case GL_AMBIENT: std::copy(l->ambient.begin(), l->ambient.end(), values); break;
    case GL_DIFFUSE: std::copy(l->diffuse.begin(), l->diffuse.end(), values); break;
    case GL_SPECULAR: std::copy(l->specular.begin(), l->specular.end(), values); break;
    // This is the eye-space position that lightfv stored, not the one the caller passed to it.
    case GL_POSITION: std::copy(l->position.begin(), l->position.end(), values); break;
    case GL_CONSTANT_ATTENUATION: values[0] = l->attenuation[0]; break;
    case GL_LINEAR_ATTENUATION: values[0] = l->attenuation[1]; break;
    case GL_QUADRATIC_ATTENUATION: values[0] = l->attenuation[2]; break;
    default: stateError("glGetLightfv", "a parameter the layer does not have"); break;
    }
}

void APIENTRY materialf(GLenum face, GLenum name, GLfloat value) {
    GLES2_RECORD(materialf(face, name, value));
    // Standing after the recording step, this check reports a wrong name when the list is called,
    // not while it is compiled.
    if (name != GL_SHININESS) return stateError("glMaterialf", "a parameter other than GL_SHININESS");
    if (front(face, "glMaterialf")) state().material.shininess = value;
}

void APIENTRY materialfv(GLenum face, GLenum name, const GLfloat* values) {
    // Shininess is a single float, so it leaves before four values are read from the array.
    // materialf does its own recording, with the value copied.
    if (name == GL_SHININESS) return materialf(face, name, values[0]);
    if (recording()) {
        const Vec4 copied = four(values);
        return record([=] { materialfv(face, name, copied.data()); });
    }
    if (!front(face, "glMaterialfv")) return;
    Material& m = state().material;
    switch (name) {
    case GL_AMBIENT: m.ambient = four(values); break;
    case GL_DIFFUSE: m.diffuse = four(values); break;
    case GL_AMBIENT_AND_DIFFUSE: m.ambient = m.diffuse = four(values); break;
    case GL_SPECULAR: m.specular = four(values); break;
    case GL_EMISSION: m.emission = four(values); break;
    default: stateError("glMaterialfv", "a parameter the layer does not have"); break;
    }
}

void APIENTRY colorMaterial(GLenum face, GLenum mode) {
    GLES2_RECORD(colorMaterial(face, mode));
    if (!front(face, "glColorMaterial")) return;
    // trackColourMaterial takes no arguments, so the new mode is put into the state before it is
    // called.
    state().colourMaterialMode = mode;
    trackColourMaterial();
}

}  // namespace gles2
