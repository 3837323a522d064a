/*
 * Holds the program's shared timeline, which starts with empty lists.
 */
#include "script/timeline.h"

Timeline timeline;
