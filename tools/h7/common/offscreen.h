// The presentation's window and OpenGL context without a display: SDL's
// offscreen video driver, a windowed context of displayOptions' size opened
// through the player's own openWindow, so everything drawn or loaded goes the
// player's way.
#pragma once

// False after openWindow's message (on standard error).
bool openOffscreenContext();
