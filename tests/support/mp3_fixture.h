// Short MP3 files for tests: a tone written as WAV and encoded with lame; and
// the lines a soundtrack prints.
#pragma once
#include <string>

// A sine tone of `seconds` at `rate` Hz with `channels` channels, as an MP3 at
// `path`. False when lame is missing or fails.
bool writeToneMp3(const std::string& path, double seconds, int rate = 44100, int channels = 2);

// The working directory for tests that run the player's start-up from
// "data/": a fresh temporary directory with a "data" folder in it.
std::string makeDataDirectory(const std::string& name);

// How many times `printed` tells an end of the soundtrack ("\nSTREAM ENDED!!\n").
int streamEnds(const std::string& printed);
