/*
 * Maps a Field to the address of the matching event member, so table-driven code can reach it
 * without naming it; Field::none gives null from both mappings.
 */
#include "script/event_fields.h"

int32_t* integerField(TimelineEvent& event, Field field) {
    switch (field) {
    case Field::scene: return &event.scene;
    case Field::param1: return &event.param1;
    case Field::param2: return &event.param2;
    case Field::param3: return &event.param3;
    default: return nullptr;
    }
}

const int32_t* integerField(const TimelineEvent& event, Field field) {
    // The cast lets both overloads share one switch; nothing is written through it.
    return integerField(const_cast<TimelineEvent&>(event), field);
}

float* numberField(TimelineEvent& event, Field field) {
    switch (field) {
    case Field::start: return &event.start;
    case Field::end: return &event.end;
    case Field::value1: return &event.value1;
    case Field::value2: return &event.value2;
    case Field::value3: return &event.value3;
    case Field::value4: return &event.value4;
    default: return nullptr;
    }
}
