// Display lists as recorded command lists: while a list is being compiled,
// each call that OpenGL would compile is kept as a closure (with its
// arguments copied) instead of being run, and calling the list runs them.
#pragma once
#include "platform/gl_calls.h"

#include <functional>

namespace gles2 {

bool recording();
void record(std::function<void()> command);
// Forgets every list, for a new context.
void forgetLists();

GLuint APIENTRY genLists(GLsizei range);
void APIENTRY newList(GLuint list, GLenum mode);
void APIENTRY endList();
void APIENTRY listBase(GLuint base);
GLuint currentListBase();
void APIENTRY callLists(GLsizei n, GLenum type, const GLvoid* lists);

}  // namespace gles2

// Inside a layer function: while a list is compiled, keep the call and return.
#define GLES2_RECORD(call)                                          \
    do {                                                            \
        if (::gles2::recording()) {                                 \
            ::gles2::record([=] { call; });                         \
            return;                                                 \
        }                                                           \
    } while (0)
