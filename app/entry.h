// The program's entry: start-up box, window, content, music, frame loop.
#pragma once

int WinMain();
