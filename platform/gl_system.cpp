// The table filled with the system's own OpenGL 1.1 and GLU.
#include "platform/gl_calls.h"

namespace platform {

GlCalls systemGlCalls() {
    return {
#define HELIX7_GL_CALL_SYSTEM(name) &::name,
        HELIX7_GL_CALLS(HELIX7_GL_CALL_SYSTEM)
#undef HELIX7_GL_CALL_SYSTEM
    };
}

}  // namespace platform

GlCalls glCalls = platform::systemGlCalls();
