// The OpenGL ES 2.0 functions the layer draws with, loaded from the current
// context (platform::glProcedure) rather than linked, so that one program can
// hold both the system's OpenGL and an ES context.
#pragma once
#include "platform/gl_calls.h"

#include <GL/glext.h>

namespace gles2 {

// OpenGL 1.1 functions by the system header's type, later ones by glext.h's.
#define HELIX7_ES_CALLS_11(X)                                                                                        \
    X(BindTexture, glBindTexture) X(BlendFunc, glBlendFunc) X(Clear, glClear) X(ClearColor, glClearColor)             \
    X(CopyTexImage2D, glCopyTexImage2D) X(CullFace, glCullFace) X(DepthFunc, glDepthFunc) X(DepthMask, glDepthMask)   \
    X(Disable, glDisable) X(DrawArrays, glDrawArrays) X(Enable, glEnable) X(Finish, glFinish)                         \
    X(GenTextures, glGenTextures) X(GetError, glGetError) X(GetFloatv, glGetFloatv) X(GetIntegerv, glGetIntegerv)     \
    X(LineWidth, glLineWidth) X(PixelStorei, glPixelStorei) X(ReadPixels, glReadPixels) X(Scissor, glScissor)         \
    X(TexImage2D, glTexImage2D) X(TexParameteri, glTexParameteri) X(Viewport, glViewport)
#define HELIX7_ES_CALLS_20(X)                                                                                        \
    X(AttachShader, ATTACHSHADER) X(BindAttribLocation, BINDATTRIBLOCATION) X(BindBuffer, BINDBUFFER)                 \
    X(BufferData, BUFFERDATA) X(ClearDepthf, CLEARDEPTHF) X(CompileShader, COMPILESHADER)                             \
    X(CreateProgram, CREATEPROGRAM) X(CreateShader, CREATESHADER) X(DeleteProgram, DELETEPROGRAM)                   \
    X(DeleteShader, DELETESHADER)                                                                                     \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY) X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)         \
    X(GenBuffers, GENBUFFERS) X(GetProgramInfoLog, GETPROGRAMINFOLOG) X(GetProgramiv, GETPROGRAMIV)                   \
    X(GetShaderInfoLog, GETSHADERINFOLOG) X(GetShaderiv, GETSHADERIV) X(GetUniformLocation, GETUNIFORMLOCATION)       \
    X(LinkProgram, LINKPROGRAM) X(ShaderSource, SHADERSOURCE) X(Uniform1f, UNIFORM1F) X(Uniform1i, UNIFORM1I)         \
    X(Uniform2f, UNIFORM2F) X(Uniform3fv, UNIFORM3FV) X(Uniform4fv, UNIFORM4FV) X(UniformMatrix3fv, UNIFORMMATRIX3FV)  \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV) X(UseProgram, USEPROGRAM) X(VertexAttrib2fv, VERTEXATTRIB2FV)              \
    X(VertexAttrib3fv, VERTEXATTRIB3FV) X(VertexAttrib4fv, VERTEXATTRIB4FV) X(VertexAttribPointer, VERTEXATTRIBPOINTER)

struct EsCalls {
#define HELIX7_ES_MEMBER_11(member, name) decltype(&::name) member;
#define HELIX7_ES_MEMBER_20(member, type) PFNGL##type##PROC member;
    HELIX7_ES_CALLS_11(HELIX7_ES_MEMBER_11)
    HELIX7_ES_CALLS_20(HELIX7_ES_MEMBER_20)
#undef HELIX7_ES_MEMBER_11
#undef HELIX7_ES_MEMBER_20
};

extern EsCalls es;

// Loads every entry from the current context; false, naming the first one
// missing on standard error, when the context lacks any.
bool loadEsCalls();

}  // namespace gles2
