#include "tools/h7/commands.h"
int runCheck(int, char**) { return 2; }
int runCapture(int, char**) { return 2; }
