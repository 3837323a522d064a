// Writes a track as a 16-bit stereo PCM WAV file at the synthesizer's sample rate.
#pragma once

#include <string>

#include "bus.h"

// Returns false (and says why on standard error) when the file cannot be written.
bool writeWav(const std::string &path, const Bus &bus);
