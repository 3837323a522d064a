/*
 * Records calls as closures, grouped by list name, and runs them when the list is called. newList
 * opens a list, the layer's functions then append to it through record while recording() is true,
 * and endList closes it. callLists adds the list base to each name and runs the lists in order, or
 * is itself recorded while another list is open.
 */
#include "platform/gles2/lists.h"

#include "platform/gles2/state.h"

#include <map>
#include <vector>

namespace gles2 {

namespace {

std::map<GLuint, std::vector<std::function<void()>>> lists;
GLuint nextList = 1;
GLuint base = 0;
// Zero can mean none because newList refuses list 0.
GLuint compiling = 0;  // 0: none
int callDepth = 0;

constexpr int maxCallDepth = 64;  // OpenGL's least GL_MAX_LIST_NESTING

void call(GLuint list) {
    auto found = lists.find(list);
    if (found == lists.end()) return;  // OpenGL ignores lists never defined
    // Stops a list that calls itself, directly or through others, before it exhausts the stack: 64
    // levels run and the next is reported and skipped.
    if (callDepth >= maxCallDepth) return stateError("glCallLists", "lists nested too deep");
    ++callDepth;
    for (const auto& command : found->second) command();
    --callDepth;
}

}  // namespace

bool recording() { return compiling != 0; }

// Call only while recording() is true; otherwise the command would land in an entry for list 0.
void record(std::function<void()> command) { lists[compiling].push_back(std::move(command)); }

void forgetLists() {
    lists.clear();
    nextList = 1;
    base = 0;
    compiling = 0;
}

GLuint APIENTRY genLists(GLsizei range) {
    if (range <= 0) return 0;
    const GLuint first = nextList;
    nextList += GLuint(range);
    // Indexing creates an empty list for each name, so the names count as defined before newList
    // fills them.
    for (GLuint i = 0; i < GLuint(range); ++i) lists[first + i];
    return first;
}

void APIENTRY newList(GLuint list, GLenum mode) {
    if (list == 0) return stateError("glNewList", "list 0");
    if (compiling) return stateError("glNewList", "a list is being compiled already");
    if (mode != GL_COMPILE) return stateError("glNewList", "only GL_COMPILE is recorded");
    // Without this, defining a list again would append to its old commands.
    lists[list].clear();
    compiling = list;
}

void APIENTRY endList() {
    if (!compiling) return stateError("glEndList", "no list is being compiled");
    compiling = 0;
}

void APIENTRY listBase(GLuint newBase) {
    GLES2_RECORD(listBase(newBase));
    base = newBase;
}

GLuint currentListBase() { return base; }

void APIENTRY callLists(GLsizei n, GLenum type, const GLvoid* names) {
    if (type != GL_BYTE && type != GL_UNSIGNED_BYTE) return stateError("glCallLists", "type other than bytes");
    // Signed bytes add below the base, as OpenGL adds them.
    std::vector<GLuint> offsets;
    // The names are copied because a recorded call outlives the caller's array. The byte -1
    // becomes 4294967295, and adding it to base 1000 wraps round to 999.
    for (GLsizei i = 0; i < n; ++i)
        offsets.push_back(type == GL_BYTE ? GLuint(static_cast<const GLbyte*>(names)[i])
                                          : GLuint(static_cast<const GLubyte*>(names)[i]));
    // Only the offsets are captured. The base is read as each list is called, so a recorded call
    // uses the base of playback time, even one changed by a list earlier in the same call.
    auto callAll = [offsets] {
        for (GLuint offset : offsets) call(base + offset);
    };
    if (recording()) return record(callAll);
    callAll();
}

}  // namespace gles2
