/*
 * Answers the check command with status 2 whatever its arguments, printing nothing.
 */
#include "tools/h7/commands.h"
int runCheck(int, char**) { return 2; }

