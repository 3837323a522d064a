/*
 * Defines the display settings that play fills and the window code reads.
 */
#include "shared/display_options.h"

DisplayOptions displayOptions;
