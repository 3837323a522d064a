// A rehearsal of drawing through the ES 2.0 layer: what the engine draws
// between beginRehearsal and endRehearsal builds every shader program it
// needs (each asked for before any is waited for) and does nothing else: no pixel is drawn, ES's state is not
// touched, and the layer's OpenGL state (matrices, lights, enables, texture
// records, the list base) is put back as it was at the beginning. So a show
// can build its programs before its first frame, where a build costs a
// frame's time (a browser's software WebGL). Only while the layer draws.
#pragma once

namespace platform {

void beginRehearsal();
void endRehearsal();

// The programs built since the context started, rehearsed or not.
int shaderProgramsBuilt();

}  // namespace platform
