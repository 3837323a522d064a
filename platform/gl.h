// The engine's one header for drawing: OpenGL 1.1 and GLU as the engine
// uses them, whichever renderer draws.
//
// Types and constants are the system's (<GL/gl.h>, <GL/glu.h>). Every
// function the engine calls is a name for an entry of one table, glCalls
// (platform/gl_calls.h), so the code above platform/ is written once against
// OpenGL 1.1 and never knows what draws it:
//
// - Renderer::system, the default: the table holds the system's own
//   functions, and every call is the system's fixed-function OpenGL, unchanged.
// - Renderer::es2: the table holds the layer in platform/gles2/, which does
//   what the engine asks of OpenGL 1.1 on an OpenGL ES 2.0 context (shaders
//   and buffers): matrix stacks and the GLU helpers, immediate mode with every
//   attribute carried per vertex, vertex arrays, per-vertex lighting with
//   colour material, linear fog, sphere-map texture generation, the engine's
//   texture formats and GL_CLAMP, display lists, wide lines as quads, the
//   blur's copy and read-back in RGB. Debug builds report state errors the
//   engine could make (a cap or mode the layer does not have) on standard error.
//
// platform::useRenderer (in platform/gl_calls.h) fills the table once a
// context is current; app/window.cpp does so when it opens the window.
// A function missing from the table would reach the system's OpenGL whatever
// the renderer: a new call goes into HELIX7_GL_CALLS and into the layer.
#pragma once
#include "platform/gl_calls.h"

#define glBegin glCalls.glBegin
#define glBindTexture glCalls.glBindTexture
#define glBlendFunc glCalls.glBlendFunc
#define glCallLists glCalls.glCallLists
#define glClear glCalls.glClear
#define glClearColor glCalls.glClearColor
#define glClearDepth glCalls.glClearDepth
#define glColor3f glCalls.glColor3f
#define glColor4f glCalls.glColor4f
#define glColor4fv glCalls.glColor4fv
#define glColorMaterial glCalls.glColorMaterial
#define glCopyTexImage2D glCalls.glCopyTexImage2D
#define glDepthFunc glCalls.glDepthFunc
#define glDepthMask glCalls.glDepthMask
#define glDisable glCalls.glDisable
#define glDisableClientState glCalls.glDisableClientState
#define glDrawArrays glCalls.glDrawArrays
#define glEnable glCalls.glEnable
#define glEnableClientState glCalls.glEnableClientState
#define glEnd glCalls.glEnd
#define glEndList glCalls.glEndList
#define glFinish glCalls.glFinish
#define glFogf glCalls.glFogf
#define glFogfv glCalls.glFogfv
#define glFogi glCalls.glFogi
#define glGenLists glCalls.glGenLists
#define glGenTextures glCalls.glGenTextures
#define glGetBooleanv glCalls.glGetBooleanv
#define glGetDoublev glCalls.glGetDoublev
#define glGetError glCalls.glGetError
#define glGetFloatv glCalls.glGetFloatv
#define glGetIntegerv glCalls.glGetIntegerv
#define glGetLightfv glCalls.glGetLightfv
#define glGetTexGeniv glCalls.glGetTexGeniv
#define glGetTexLevelParameteriv glCalls.glGetTexLevelParameteriv
#define glGetTexParameteriv glCalls.glGetTexParameteriv
#define glHint glCalls.glHint
#define glIsEnabled glCalls.glIsEnabled
#define glLightfv glCalls.glLightfv
#define glLineWidth glCalls.glLineWidth
#define glListBase glCalls.glListBase
#define glLoadIdentity glCalls.glLoadIdentity
#define glMaterialf glCalls.glMaterialf
#define glMaterialfv glCalls.glMaterialfv
#define glMatrixMode glCalls.glMatrixMode
#define glNewList glCalls.glNewList
#define glNormal3f glCalls.glNormal3f
#define glNormal3fv glCalls.glNormal3fv
#define glNormalPointer glCalls.glNormalPointer
#define glOrtho glCalls.glOrtho
#define glPixelStorei glCalls.glPixelStorei
#define glPopClientAttrib glCalls.glPopClientAttrib
#define glPopMatrix glCalls.glPopMatrix
#define glPushClientAttrib glCalls.glPushClientAttrib
#define glPushMatrix glCalls.glPushMatrix
#define glReadBuffer glCalls.glReadBuffer
#define glReadPixels glCalls.glReadPixels
#define glRotatef glCalls.glRotatef
#define glScissor glCalls.glScissor
#define glShadeModel glCalls.glShadeModel
#define glTexCoord2f glCalls.glTexCoord2f
#define glTexCoord2fv glCalls.glTexCoord2fv
#define glTexCoordPointer glCalls.glTexCoordPointer
#define glTexGeni glCalls.glTexGeni
#define glTexImage2D glCalls.glTexImage2D
#define glTexParameteri glCalls.glTexParameteri
#define glTranslated glCalls.glTranslated
#define glTranslatef glCalls.glTranslatef
#define glVertex2f glCalls.glVertex2f
#define glVertex2i glCalls.glVertex2i
#define glVertex3f glCalls.glVertex3f
#define glVertex3fv glCalls.glVertex3fv
#define glVertexPointer glCalls.glVertexPointer
#define glViewport glCalls.glViewport
#define gluBuild2DMipmaps glCalls.gluBuild2DMipmaps
#define gluLookAt glCalls.gluLookAt
#define gluPerspective glCalls.gluPerspective
