/*
 * Lets drawing code run with the ES call table swapped for one whose drawing and state-setting
 * entries do nothing, while calls that build programs still go through. The beginning saves the
 * table, the state, the list base and the texture records, and the end puts them back. Program
 * checks are deferred in between, so the wait for ES comes at the end.
 */
#include "platform/gles2/rehearsal.h"

#include "platform/gles2/es.h"
#include "platform/gles2/lists.h"
#include "platform/gles2/shaders.h"
#include "platform/gles2/state.h"
#include "platform/gles2/textures.h"

namespace gles2 {
namespace {

struct Kept {
    EsCalls calls;
    State state;
    GLuint listBase = 0;
};
// Holds a meaningful copy only while rehearsing is true.
Kept kept;
bool rehearsing = false;

// An ES call that does nothing (and answers 0).
template <typename Function>
struct Skipped;
// Takes a function pointer type apart, so that the stub has the same arguments, result and calling
// convention as the entry it replaces.
template <typename Result, typename... Arguments>
struct Skipped<Result(APIENTRY*)(Arguments...)> {
    // Result() is valid for void too, so one stub serves calls with and without an answer.
    static Result APIENTRY call(Arguments...) { return Result(); }
};

// ES as the rehearsal sees it: what builds programs and what asks ES reach
// it; what draws or sets state is skipped.
EsCalls rehearsalCalls(EsCalls calls) {
// An entry not listed here keeps its real call.
#define HELIX7_SKIP(member) calls.member = Skipped<decltype(calls.member)>::call;
    HELIX7_SKIP(BindTexture) HELIX7_SKIP(BlendFunc) HELIX7_SKIP(Clear) HELIX7_SKIP(ClearColor)
    HELIX7_SKIP(CopyTexImage2D) HELIX7_SKIP(CullFace) HELIX7_SKIP(DepthFunc) HELIX7_SKIP(DepthMask)
    HELIX7_SKIP(Disable) HELIX7_SKIP(DrawArrays) HELIX7_SKIP(Enable) HELIX7_SKIP(Finish) HELIX7_SKIP(LineWidth)
    HELIX7_SKIP(PixelStorei) HELIX7_SKIP(ReadPixels) HELIX7_SKIP(Scissor) HELIX7_SKIP(TexImage2D)
    HELIX7_SKIP(TexParameteri) HELIX7_SKIP(Viewport)
    HELIX7_SKIP(BindBuffer) HELIX7_SKIP(BufferData) HELIX7_SKIP(ClearDepthf) HELIX7_SKIP(DisableVertexAttribArray)
    HELIX7_SKIP(EnableVertexAttribArray) HELIX7_SKIP(GenBuffers) HELIX7_SKIP(Uniform1f) HELIX7_SKIP(Uniform1i)
    HELIX7_SKIP(Uniform2f) HELIX7_SKIP(Uniform3fv) HELIX7_SKIP(Uniform4fv) HELIX7_SKIP(UniformMatrix3fv)
    HELIX7_SKIP(UniformMatrix4fv) HELIX7_SKIP(UseProgram) HELIX7_SKIP(VertexAttrib2fv) HELIX7_SKIP(VertexAttrib3fv)
    HELIX7_SKIP(VertexAttrib4fv) HELIX7_SKIP(VertexAttribPointer)
#undef HELIX7_SKIP
    return calls;
}

}  // namespace
}  // namespace gles2

namespace platform {

void beginRehearsal() {
    using namespace gles2;
    // A second beginning would save the stubbed table as if it were the real one.
    if (rehearsing) return;
    rehearsing = true;
    kept = {es, state(), currentListBase()};
    keepTextureRecords();
    es = rehearsalCalls(es);
    deferProgramChecks(true);
}

void endRehearsal() {
    using namespace gles2;
    if (!rehearsing) return;
    rehearsing = false;
    es = kept.calls;
    // Finishes the programs asked for meanwhile, which can block until ES has compiled them.
    deferProgramChecks(false);
    state() = kept.state;
    listBase(kept.listBase);
    restoreTextureRecords();
}

int shaderProgramsBuilt() { return gles2::programsBuilt(); }

}  // namespace platform
