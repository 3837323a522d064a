// The table every OpenGL 1.1 and GLU call of the engine goes through, without
// the names that route the calls to it (platform/gl.h adds those). Only
// platform/ includes this directly: the code that fills the table needs the
// system's own functions under their own names.
#pragma once
#if defined(_WIN32) && !defined(NOMINMAX)
#define NOMINMAX  // windows.h, which MinGW's gl.h includes here, leaves std::min alone
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/renderer.h"

// OpenGL 1.2's names, missing from headers that stop at 1.1 (MinGW's).
#ifndef GL_ALIASED_LINE_WIDTH_RANGE
#define GL_ALIASED_LINE_WIDTH_RANGE 0x846E
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Every function the engine, its tools and its tests call, once.
#define HELIX7_GL_CALLS(X)                                                                                         \
    X(glBegin) X(glBindTexture) X(glBlendFunc) X(glCallLists) X(glClear) X(glClearColor) X(glClearDepth)            \
    X(glColor3f) X(glColor4f) X(glColor4fv) X(glColorMaterial) X(glCopyTexImage2D) X(glDepthFunc) X(glDepthMask)   \
    X(glDisable) X(glDisableClientState) X(glDrawArrays) X(glEnable) X(glEnableClientState) X(glEnd) X(glEndList)  \
    X(glFinish) X(glFogf) X(glFogfv) X(glFogi) X(glGenLists) X(glGenTextures) X(glGetBooleanv) X(glGetDoublev)     \
    X(glGetError) X(glGetFloatv) X(glGetIntegerv) X(glGetLightfv) X(glGetTexGeniv) X(glGetTexLevelParameteriv)     \
    X(glGetTexParameteriv) X(glHint) X(glIsEnabled) X(glLightfv) X(glLineWidth) X(glListBase) X(glLoadIdentity)    \
    X(glMaterialf) X(glMaterialfv) X(glMatrixMode) X(glNewList) X(glNormal3f) X(glNormal3fv) X(glNormalPointer)    \
    X(glOrtho) X(glPixelStorei) X(glPopClientAttrib) X(glPopMatrix) X(glPushClientAttrib) X(glPushMatrix)          \
    X(glReadBuffer) X(glReadPixels) X(glRotatef) X(glScissor) X(glShadeModel) X(glTexCoord2f) X(glTexCoord2fv)     \
    X(glTexCoordPointer) X(glTexGeni) X(glTexImage2D) X(glTexParameteri) X(glTranslated) X(glTranslatef)           \
    X(glVertex2f) X(glVertex2i) X(glVertex3f) X(glVertex3fv) X(glVertexPointer) X(glViewport)                      \
    X(gluBuild2DMipmaps) X(gluLookAt) X(gluPerspective)

struct GlCalls {
#define HELIX7_GL_CALL_MEMBER(name) decltype(&::name) name;
    HELIX7_GL_CALLS(HELIX7_GL_CALL_MEMBER)
#undef HELIX7_GL_CALL_MEMBER
};

// The table in use; the system's OpenGL until platform::useRenderer says otherwise.
extern GlCalls glCalls;

namespace platform {

// Fills glCalls for `renderer`; the context it draws with must be current
// (and be an ES 2.0 context for es2). False, with a line on standard error,
// when the layer cannot start on this context (functions or shaders missing).
bool useRenderer(Renderer renderer);

// The table of the system's own OpenGL, as glCalls starts.
GlCalls systemGlCalls();

// The address of an OpenGL function of the current context; null when it has none.
void* glProcedure(const char* name);

}  // namespace platform
