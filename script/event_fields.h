// The fields of a timeline event by name, as the keyword table addresses them.
#pragma once
#include "script/keywords.h"
#include "script/timeline.h"

// The integer field (scene, param1 to param3), or null for another field.
int32_t* integerField(TimelineEvent& event, Field field);
const int32_t* integerField(const TimelineEvent& event, Field field);
// The number field (start, end, value1 to value4), or null for another field.
float* numberField(TimelineEvent& event, Field field);
