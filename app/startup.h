// Loading the presentation's content once the window and its context exist:
// the fixed textures, the spectacle pools and the scene script with every world
// and image it names. The player and the offline capture share it.
#pragma once

// Hands the player's window and console down to the layers below
// (media/host.h); the player, the tools and the tests call it first.
void installPlayerHost();

// False when the scene script cannot be opened (said on standard error).
[[nodiscard]] bool loadPresentation();

// Reads the scene script and every world and image it names again, in place
// of what was loaded: the pictures get the texture numbers of a first load.
// False when the script cannot be opened (said on standard error).
[[nodiscard]] bool reloadPresentation();

// reloadPresentation behind the picture: the loading screen is never shown,
// so the window keeps its last frame until the next one is drawn.
[[nodiscard]] bool reloadPresentationUnseen();

// The spectacle pools as a run starts: generator restarted, lines seeded,
// circles waiting for the script.
void startSpectaclePools();

// Everything a run changes as it plays back to where loadPresentation leaves
// it, before the first frame; the content loaded stays.
void rewindPresentation();
