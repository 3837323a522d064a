// The window's state the frame loop reads: switched by the window procedure.
#pragma once

extern bool windowActive;  // the window is not minimised; frames are drawn only then
