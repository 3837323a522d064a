#include "app/startup.h"

void loadPresentation() {}
