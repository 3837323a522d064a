// The viewer's view toggles, switched by the window procedure and the keys.
#pragma once

extern bool windowActive;    // the window is not minimised; frames are drawn only then
extern bool consoleVisible;  // the message console is drawn over every frame
extern bool blurPreview;     // every frame is rendered small and shown through the blur pass
