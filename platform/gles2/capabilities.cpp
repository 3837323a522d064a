/*
 * Turns OpenGL 1.1 switches, settings and queries into a mix of layer state and ES 2.0 calls. What
 * ES has no notion of, such as lighting, fog or line width, is stored in state() for the drawing
 * code; blending, depth, culling and scissoring go on to ES. Queries are answered from state()
 * where the layer holds the value and by ES otherwise. Settings that can be part of a display list
 * start with GLES2_RECORD, ahead of their checks and effects.
 */
#include "platform/gles2/capabilities.h"

#include "platform/gles2/es.h"
#include "platform/gles2/lines.h"
#include "platform/gles2/lists.h"
#include "platform/gles2/state.h"

#include <algorithm>

namespace gles2 {

namespace {

// The layer's own flag for a capability ES 2.0 has no place for, or ES's
// own ones that the layer mirrors; null for one neither has.
bool* flag(GLenum cap) {
    // The eight light names are consecutive, so GL_LIGHT0 + 3 leads to lights[3]. The pointer goes
    // into the shared state: setCapability writes through it and isEnabled reads through it.
    State& s = state();
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8) return &s.lights[cap - GL_LIGHT0].enabled;
    switch (cap) {
    case GL_LIGHTING: return &s.lighting;
    case GL_COLOR_MATERIAL: return &s.colourMaterial;
    case GL_TEXTURE_2D: return &s.texture2d;
    case GL_TEXTURE_GEN_S: return &s.textureGenS;
    case GL_TEXTURE_GEN_T: return &s.textureGenT;
    case GL_FOG: return &s.fog;
    case GL_BLEND: return &s.blend;
    case GL_DEPTH_TEST: return &s.depthTest;
    case GL_CULL_FACE: return &s.cullFace;
    case GL_SCISSOR_TEST: return &s.scissorTest;
    default: return nullptr;
    }
}

// Only these four exist in ES 2.0. Handing it one of the others, such as GL_LIGHTING, would raise
// GL_INVALID_ENUM there.
bool passedOn(GLenum cap) {
    return cap == GL_BLEND || cap == GL_DEPTH_TEST || cap == GL_CULL_FACE || cap == GL_SCISSOR_TEST;
}

void setCapability(GLenum cap, bool on, const char* function) {
    // An unknown capability is reported before anything changes. For a known one the layer's flag
    // is set even when ES gets the call too, which lets isEnabled answer without asking ES.
    bool* f = flag(cap);
    if (!f) return stateError(function, "a capability the layer does not have");
    *f = on;
    if (passedOn(cap)) (on ? es.Enable : es.Disable)(cap);
    // Turning colour material on applies the current colour at once.
    if (cap == GL_COLOR_MATERIAL && on) trackColourMaterial();
}

}  // namespace

void APIENTRY enable(GLenum cap) {
    GLES2_RECORD(enable(cap));
    setCapability(cap, true, "glEnable");
}

void APIENTRY disable(GLenum cap) {
    GLES2_RECORD(disable(cap));
    setCapability(cap, false, "glDisable");
}

GLboolean APIENTRY isEnabled(GLenum cap) {
    const bool* f = flag(cap);
    // Reported, and then answered with GL_FALSE, as the null test below guards the read.
    if (!f) stateError("glIsEnabled", "a capability the layer does not have");
    return f && *f ? GL_TRUE : GL_FALSE;
}

void APIENTRY blendFunc(GLenum source, GLenum destination) {
    GLES2_RECORD(blendFunc(source, destination));
    es.BlendFunc(source, destination);
}

void APIENTRY depthFunc(GLenum function) {
    GLES2_RECORD(depthFunc(function));
    es.DepthFunc(function);
}

void APIENTRY depthMask(GLboolean on) {
    GLES2_RECORD(depthMask(on));
    es.DepthMask(on);
}

void APIENTRY clear(GLbitfield mask) {
    GLES2_RECORD(clear(mask));
    es.Clear(mask);
}

void APIENTRY clearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    GLES2_RECORD(clearColor(r, g, b, a));
    es.ClearColor(r, g, b, a);
}

void APIENTRY clearDepth(GLclampd depth) {
    GLES2_RECORD(clearDepth(depth));
    // ES 2.0 takes the depth as a float, so the double is clamped to 0..1 and then narrowed: 1.5
    // becomes 1.0.
    es.ClearDepthf(GLfloat(std::clamp(depth, 0.0, 1.0)));
}

void APIENTRY viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    GLES2_RECORD(viewport(x, y, width, height));
    // Kept as well as passed on, because getIntegerv answers GL_VIEWPORT from this copy.
    state().viewport = {x, y, width, height};
    es.Viewport(x, y, width, height);
}

void APIENTRY scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    GLES2_RECORD(scissor(x, y, width, height));
    es.Scissor(x, y, width, height);
}

void APIENTRY lineWidth(GLfloat width) {
    GLES2_RECORD(lineWidth(width));
    // The width stays in the layer and is not given to ES here; a rejected one leaves the previous
    // width in force.
    if (width <= 0.0f) return stateError("glLineWidth", "a width of 0 or less");
    state().lineWidth = width;
}

void APIENTRY fogf(GLenum name, GLfloat value) {
    GLES2_RECORD(fogf(name, value));
    Fog& fog = state().fogParameters;
    switch (name) {
    case GL_FOG_START: fog.start = value; break;
    case GL_FOG_END: fog.end = value; break;
    case GL_FOG_MODE:
        // Linear fog is the one mode there is, so nothing is stored. The enum arrives as a float,
        // which holds integers of this size exactly, so the cast back loses nothing.
        if (GLenum(value) != GL_LINEAR) stateError("glFog", "a mode other than GL_LINEAR");
        break;
    default: stateError("glFog", "a parameter the layer does not have"); break;
    }
}

// Needs no GLES2_RECORD of its own, since fogf has one.
void APIENTRY fogi(GLenum name, GLint value) { fogf(name, GLfloat(value)); }

void APIENTRY fogfv(GLenum name, const GLfloat* values) {
    // Parameters other than the colour have a single value, so only values[0] may be read for
    // them.
    if (name != GL_FOG_COLOR) return fogf(name, values[0]);
    // Copied before recording, so that the recorded call names this array and not the caller's
    // pointer.
    const Vec4 colour{values[0], values[1], values[2], values[3]};
    GLES2_RECORD(fogfv(name, colour.data()));
    state().fogParameters.colour = colour;
}

void APIENTRY texGeni(GLenum coordinate, GLenum name, GLint value) {
    // Only checks its arguments: sphere mapping is the sole mode, so there is nothing to store,
    // and getTexGeniv can answer with a constant. Whether it applies is decided by the
    // GL_TEXTURE_GEN_S and GL_TEXTURE_GEN_T flags.
    GLES2_RECORD(texGeni(coordinate, name, value));
    if ((coordinate != GL_S && coordinate != GL_T) || name != GL_TEXTURE_GEN_MODE || value != GL_SPHERE_MAP)
        stateError("glTexGeni", "anything but sphere maps for s and t");
}

void APIENTRY getTexGeniv(GLenum coordinate, GLenum name, GLint* value) {
    if ((coordinate != GL_S && coordinate != GL_T) || name != GL_TEXTURE_GEN_MODE)
        return stateError("glGetTexGeniv", "anything but the mode of s and t");
    *value = GL_SPHERE_MAP;
}

// Hints may be ignored by any implementation, so they are accepted without effect.
void APIENTRY hint(GLenum, GLenum) {}

void APIENTRY shadeModel(GLenum mode) {
    if (mode != GL_SMOOTH) stateError("glShadeModel", "flat shading");
}

void APIENTRY finish() { es.Finish(); }

GLenum APIENTRY getError() { return es.GetError(); }

void APIENTRY getIntegerv(GLenum name, GLint* values) {
    // GL_MATRIX_MODE does not exist in ES 2.0 and has to come from the layer. The viewport fills
    // four values, the other cases listed here one each.
    const State& s = state();
    switch (name) {
    case GL_VIEWPORT: std::copy(s.viewport.begin(), s.viewport.end(), values); break;
    case GL_PACK_ALIGNMENT: *values = s.packAlignment; break;
    case GL_UNPACK_ALIGNMENT: *values = s.unpackAlignment; break;
    case GL_MATRIX_MODE: *values = GLint(s.matrices.selected()); break;
    case GL_TEXTURE_BINDING_2D: *values = GLint(s.boundTexture); break;
    default: es.GetIntegerv(name, values); break;
    }
}

void APIENTRY getFloatv(GLenum name, GLfloat* values) {
    const State& s = state();
    switch (name) {
    case GL_MODELVIEW_MATRIX: std::copy(s.matrices.modelView().begin(), s.matrices.modelView().end(), values); break;
    case GL_PROJECTION_MATRIX:
        std::copy(s.matrices.projection().begin(), s.matrices.projection().end(), values);
        break;
    case GL_CURRENT_COLOR: std::copy(s.colour.begin(), s.colour.end(), values); break;
    case GL_LINE_WIDTH: *values = s.lineWidth; break;
    // The upper end is the layer's own limit from the line code, not that of the ES context.
    case GL_ALIASED_LINE_WIDTH_RANGE: values[0] = 1.0f; values[1] = widestLine; break;
    default: es.GetFloatv(name, values); break;
    }
}

void APIENTRY getDoublev(GLenum name, GLdouble* values) {
    if (name != GL_MODELVIEW_MATRIX && name != GL_PROJECTION_MATRIX)
        return stateError("glGetDoublev", "anything but the matrices");
    // ES 2.0 has no double query. Both names let through above are matrices that getFloatv takes
    // from the layer, so exactly 16 floats are filled and then widened.
    GLfloat single[16];
    getFloatv(name, single);
    std::copy(single, single + 16, values);
}

void APIENTRY getBooleanv(GLenum name, GLboolean* values) {
    if (name != GL_DEPTH_WRITEMASK) return stateError("glGetBooleanv", "anything but GL_DEPTH_WRITEMASK");
    // EsCalls has no GetBooleanv, so the mask is read as an integer, which GL converts to 0 or 1.
    GLint mask = 0;
    es.GetIntegerv(name, &mask);
    *values = mask ? GL_TRUE : GL_FALSE;
}

}  // namespace gles2
