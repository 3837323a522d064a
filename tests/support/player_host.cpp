// The tests run the layers as the player does: with its window and console
// handed down (media/host.h) before any test starts.
#include "app/startup.h"

namespace {
const bool hostInstalled = (installPlayerHost(), true);
}
