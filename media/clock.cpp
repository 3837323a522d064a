// The presentation clock.
#include "media/music.h"

int32_t presentationTime = 0;
bool paused = false;
