#include "app/view_toggles.h"

bool windowActive = true;
bool consoleVisible = false;
bool blurPreview = false;
