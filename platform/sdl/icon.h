// The program's 32 x 32 icon, drawn in code: two strands of a helix.
#pragma once

struct SDL_Window;

namespace platform {
void setWindowIcon(SDL_Window* window);
}
