// The program's entry: command line, start-up box, window, content, music,
// frame loop. Returns the process's exit status.
#pragma once

int WinMain(int argc, const char* const argv[]);
