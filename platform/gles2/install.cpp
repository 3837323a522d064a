// The renderer's choice: the table filled with the system's OpenGL or with the layer.
#include "platform/gles2/arrays.h"
#include "platform/gles2/capabilities.h"
#include "platform/gles2/draw.h"
#include "platform/gles2/es.h"
#include "platform/gles2/immediate.h"
#include "platform/gles2/lighting.h"
#include "platform/gles2/lists.h"
#include "platform/gles2/pixels.h"
#include "platform/gles2/shaders.h"
#include "platform/gles2/state.h"
#include "platform/gles2/textures.h"
#include "platform/gles2/transforms.h"

#include <cstdio>

namespace {

// The table is built whole and returned by value, so making it neither touches the context nor
// changes the table in use. A call the engine starts to use needs its line here as well as its
// function in the layer.
GlCalls layerCalls() {
    using namespace gles2;
    // The braces value-initialize the table, so a plain function pointer with no line below is
    // null, not indeterminate.
    GlCalls c{};
    c.glBegin = begin;
    c.glBindTexture = bindTexture;
    c.glBlendFunc = blendFunc;
    c.glCallLists = callLists;
    c.glClear = clear;
    c.glClearColor = clearColor;
    c.glClearDepth = clearDepth;
    c.glColor3f = color3f;
    c.glColor4f = color4f;
    c.glColor4fv = color4fv;
    c.glColorMaterial = colorMaterial;
    c.glCopyTexImage2D = copyTexImage2D;
    c.glDepthFunc = depthFunc;
    c.glDepthMask = depthMask;
    c.glDisable = disable;
    c.glDisableClientState = disableClientState;
    c.glDrawArrays = drawArrays;
    c.glEnable = enable;
    c.glEnableClientState = enableClientState;
    c.glEnd = end;
    c.glEndList = endList;
    c.glFinish = finish;
    c.glFogf = fogf;
    c.glFogfv = fogfv;
    c.glFogi = fogi;
    c.glGenLists = genLists;
    c.glGenTextures = genTextures;
    c.glGetBooleanv = getBooleanv;
    c.glGetDoublev = getDoublev;
    c.glGetError = getError;
    c.glGetFloatv = getFloatv;
    c.glGetIntegerv = getIntegerv;
    c.glGetLightfv = getLightfv;
    c.glGetTexGeniv = getTexGeniv;
    c.glGetTexLevelParameteriv = getTexLevelParameteriv;
    c.glGetTexParameteriv = getTexParameteriv;
    c.glHint = hint;
    c.glIsEnabled = isEnabled;
    c.glLightfv = lightfv;
    c.glLineWidth = lineWidth;
    c.glListBase = listBase;
    c.glLoadIdentity = loadIdentity;
    c.glMaterialf = materialf;
    c.glMaterialfv = materialfv;
    c.glMatrixMode = matrixMode;
    c.glNewList = newList;
    c.glNormal3f = normal3f;
    c.glNormal3fv = normal3fv;
    c.glNormalPointer = normalPointer;
    c.glOrtho = ortho;
    c.glPixelStorei = pixelStorei;
    c.glPopClientAttrib = popClientAttrib;
    c.glPopMatrix = popMatrix;
    c.glPushClientAttrib = pushClientAttrib;
    c.glPushMatrix = pushMatrix;
    c.glReadBuffer = readBuffer;
    c.glReadPixels = readPixels;
    c.glRotatef = rotatef;
    c.glScissor = scissor;
    c.glShadeModel = shadeModel;
    c.glTexCoord2f = texCoord2f;
    c.glTexCoord2fv = texCoord2fv;
    c.glTexCoordPointer = texCoordPointer;
    c.glTexGeni = texGeni;
    c.glTexImage2D = texImage2D;
    c.glTexParameteri = texParameteri;
    c.glTranslated = translated;
    c.glTranslatef = translatef;
    c.glVertex2f = vertex2f;
    c.glVertex2i = vertex2i;
    c.glVertex3f = vertex3f;
    c.glVertex3fv = vertex3fv;
    c.glVertexPointer = vertexPointer;
    c.glViewport = viewport;
    c.gluBuild2DMipmaps = build2DMipmaps;
    c.gluLookAt = lookAt;
    c.gluPerspective = perspective;
    return c;
}

// A new ES context starts from OpenGL 1.1's initial state, with ES's own
// state set to match where the two differ (depth test and the like agree).
bool startLayer() {
    // This has to come first: the viewport query below already goes through the loaded ES calls.
    // When it fails, the layer's state has not been touched.
    if (!gles2::loadEsCalls()) return false;
    gles2::resetState();
    gles2::forgetPrograms();
    // Dropping the lists also ends a list still being compiled; otherwise the first calls on the
    // new context would be recorded into it instead of run.
    gles2::forgetLists();
    gles2::forgetStreamBuffer();
    // The zeros stand if the query writes nothing, and drawLines returns early for a viewport
    // without width or height.
    GLint viewport[4] = {0, 0, 0, 0};
    // A context's first viewport takes the size of its window, which no constant can give, so it
    // is asked for. It is stored after resetState, so that the reset cannot overwrite it.
    gles2::es.GetIntegerv(GL_VIEWPORT, viewport);
    gles2::state().viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
    // The program is asked for here only to see whether it can be had: a failure then refuses the
    // renderer before the table is switched, not in the middle of a first draw.
    if (!gles2::program(0)) return false;
    return true;
}

}  // namespace

namespace platform {

// Needs the context to be current, as starting the layer queries it. Each successful switch to the
// layer starts it afresh, so display lists made before are gone.
bool useRenderer(Renderer renderer) {
    if (renderer == Renderer::system) {
        glCalls = systemGlCalls();
        return true;
    }
    if (!startLayer()) {
        std::fprintf(stderr, "helix7: the OpenGL ES 2.0 renderer cannot start on this context\n");
        return false;
    }
    // Replaced only after the layer has started: on failure the earlier table stays in use, and
    // the caller can still ask for the system's renderer.
    glCalls = layerCalls();
    return true;
}

}  // namespace platform
