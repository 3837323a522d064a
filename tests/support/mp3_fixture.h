// Short MP3 files for tests: a tone written as WAV and encoded with lame.
#pragma once
#include <string>

// A sine tone of `seconds` at `rate` Hz with `channels` channels, as an MP3 at
// `path`. False when lame is missing or fails.
bool writeToneMp3(const std::string& path, double seconds, int rate = 44100, int channels = 2);

// The working directory for tests that run the player's start-up from
// "data/": a fresh temporary directory with a "data" folder in it.
std::string makeDataDirectory(const std::string& name);
