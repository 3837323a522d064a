// The show rehearsed before its first frame, where the renderer makes what
// drawing needs when it first draws it (the ES 2.0 layer's shader programs,
// a frame's time each in a browser's software WebGL): one frame unseen for
// each set of events the show has active together, the console over it,
// then everything rewound. Nothing is drawn and nothing of the show changes.
#pragma once

// Only while the ES 2.0 layer draws; after loadPresentation.
void rehearseShow();
