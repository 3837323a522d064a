/*
 * Holds the flag that gates drawing, true until a message reports the window minimised.
 */
#include "app/view_toggles.h"

bool windowActive = true;
