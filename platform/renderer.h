// What the engine draws with: the system's OpenGL 1.1 and GLU, as a desktop
// compatibility context has them, or the engine's own OpenGL 1.1 over an
// OpenGL ES 2.0 context (platform/gles2/). The window asks for the context the
// renderer needs (platform/window.h); the drawing table is filled for it
// (platform/gl_calls.h).
#pragma once

namespace platform {

enum class Renderer { system, es2 };

}  // namespace platform
