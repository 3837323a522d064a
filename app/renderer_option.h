// The renderer, as the player's --renderer and h7 capture --renderer give it:
// "gl" for the system's OpenGL (the default), "es2" for the engine's OpenGL
// 1.1 layer on an OpenGL ES 2.0 context (platform/gl.h).
#pragma once
#include <string>

// Sets openGlEs2 from NAME; false with the reason in `error`.
bool parseRenderer(const char* name, bool& openGlEs2, std::string& error);
