// The scene script in memory: worlds, images and colours it declares, and its
// timed events in file order.
#pragma once
#include "effects/script_image.h"
#include "script/authoring.h"
#include "shared/vec3.h"

#include <cstdint>
#include <vector>

struct World;

struct TimelineEvent {
    bool done = false;    // a one-shot event has run
    int32_t code = 0;     // event kind; 0 in an empty slot
    int32_t scene = 0;    // index into worlds
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    float start = 0.0f;   // window start, seconds of presentation time
    float end = 0.0f;     // window end, excluded
    float value1 = 0.0f;
    float value2 = 0.0f;
    float value3 = 0.0f;
    float value4 = 0.0f;
};

// The clear colour until a clearColor event runs.
constexpr Vec3 initialBackground{0.5f, 0.5f, 0.5f};

struct Timeline {
    int32_t sceneCount = 0;
    int32_t colorCount = 0;
    int32_t imageCount = 0;
    int32_t eventCount = 0;
    Vec3 background;
    TimelineEvent* events = nullptr;
    // scriptColors as the script declares them; fades overwrite the others.
    std::vector<Vec3> declaredColors;
    // The show's end, tempo and markers from its authoring lines.
    ShowFacts show;
};

extern Timeline timeline;
extern World* worlds;
extern Vec3* scriptColors;
extern ScriptImage* images;
