#include "script/timeline.h"

Timeline timeline;
World* worlds = nullptr;
Vec3* scriptColors = nullptr;
ScriptImage* images = nullptr;
