/*
 * Passes the command line unchanged to WinMain and exits with its result.
 */
#include "app/entry.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
