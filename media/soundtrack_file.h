// "data/1.mp3", the presentation's soundtrack: read whole, as the player and
// the offline capture both take it, and the lines printed about it on standard
// output.
#pragma once
#include "platform/file_bytes.h"

// Frames per second the soundtrack is decoded and mixed at.
constexpr int soundtrackRate = 44100;

// A sound library failure (platform/sound.h) as the soundtrack's: the same
// kind and the library's text, with the file named.
LoadResult soundtrackFailure(LoadResult failure);
// The file's bytes; without any, their result says why and the player's
// lines for it are on standard output.
FileBytes readSoundtrackFile();
// The player's lines for a soundtrack that does not play: "Error!", the
// failure's detail and, unless the device failed, "soundtrack file: FILE".
void printSoundtrackFailure(const LoadResult& failure);
// The soundtrack has played to its end and starts again.
void printStreamEnd();
