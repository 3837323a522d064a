// The scene script in memory: worlds, images and colours it declares, and its
// timed events in file order.
#pragma once
#include "effects/script_image.h"
#include "script/authoring.h"
#include "shared/vec3.h"
#include "world/world.h"

#include <cstdint>
#include <vector>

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

// Owns everything the script declares, each sized by the counting pass.
struct Timeline {
    std::vector<World> worlds;
    std::vector<ScriptImage> images;
    std::vector<Vec3> colors;          // as the fades leave them
    std::vector<Vec3> declaredColors;  // as the script declares them
    std::vector<TimelineEvent> events;  // file order; a configureTag line leaves its slot empty
    Vec3 background;
    // The show's end, tempo and markers from its authoring lines.
    ShowFacts show;
};

// The presentation's timeline, which the player, the capture and the preview play.
extern Timeline timeline;
