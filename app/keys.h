// Key-down state by virtual-key code, kept by the window procedure.
#pragma once

extern bool keys[256];
