// Loading the presentation's content once the window and its context exist:
// the fixed textures, the spectacle pools and the scene script with every world
// and image it names. The player and the offline capture share it.
#pragma once

// False when the scene script cannot be opened (said on standard error).
[[nodiscard]] bool loadPresentation();
