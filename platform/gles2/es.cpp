/*
 * Fills the `es` table with function addresses from the current context, which must therefore
 * exist before loadEsCalls runs.
 */
#include "platform/gles2/es.h"

#include <cstdio>

namespace gles2 {

EsCalls es;

namespace {

template <typename Function>
bool load(Function& function, const char* name) {
    // The member's own type is deduced as Function, so the untyped address gets the matching
    // signature.
    function = reinterpret_cast<Function>(platform::glProcedure(name));
    if (!function) std::fprintf(stderr, "helix7: the OpenGL ES 2.0 context has no %s\n", name);
    return function != nullptr;
}

}  // namespace

bool loadEsCalls() {
    // load() stands left of && below, so it still runs after a failure and each missing function
    // is named.
    bool ok = true;
#define HELIX7_ES_LOAD_11(member, name) ok = load(es.member, #name) && ok;
#define HELIX7_ES_LOAD_20(member, type) ok = load(es.member, "gl" #member) && ok;
    HELIX7_ES_CALLS_11(HELIX7_ES_LOAD_11)
    HELIX7_ES_CALLS_20(HELIX7_ES_LOAD_20)
#undef HELIX7_ES_LOAD_11
#undef HELIX7_ES_LOAD_20
    return ok;
}

}  // namespace gles2
