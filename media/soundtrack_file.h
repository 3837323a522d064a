// "data/1.mp3", the presentation's soundtrack: read whole, as the player and
// the offline capture both take it, and the lines printed about it on standard
// output.
#pragma once
#include "platform/file_bytes.h"

// Frames per second the soundtrack is decoded and mixed at.
constexpr int soundtrackRate = 44100;

// The file's bytes; none after "Error!" and the reason on standard output.
FileBytes readSoundtrackFile();
// "Error!" and the sound library's text for `code`.
void printSoundError(int code);
// printSoundError for a failure of the file itself, followed by a line that
// names it: "soundtrack file: data/1.mp3".
void printSoundFileError(int code);
// The soundtrack has played to its end and starts again.
void printStreamEnd();
