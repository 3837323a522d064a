// Key-down state by Windows virtual-key code: the window procedure sets and
// clears it, the frame loop reads it. Defined in app/keys.cpp.
#pragma once

extern bool keys[256];
