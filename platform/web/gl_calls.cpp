// The drawing table in a web page. A browser has no OpenGL 1.1 of its own:
// WebGL 1 is OpenGL ES 2.0, so the page draws only through the engine's
// layer (platform/gles2/), and the window refuses a context for the system
// renderer (platform/web/window.cpp), which never draws with this table.
#include "platform/gl_calls.h"
#include "platform/gles2/rehearsal.h"

#include <emscripten.h>

namespace platform {

GlCalls systemGlCalls() { return {}; }

}  // namespace platform

GlCalls glCalls = platform::systemGlCalls();

// The shader programs the layer has built, for the page's benchmark and
// tests: all of them before the show's first frame.
extern "C" EMSCRIPTEN_KEEPALIVE int helix7_programs_built() { return platform::shaderProgramsBuilt(); }
