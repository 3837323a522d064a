#include "shared/keys.h"

bool keys[256];
