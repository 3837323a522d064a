/*
 * Holds the key-down table, with every key up at program start.
 */
#include "app/keys.h"

bool keys[256];
