// The fixed files of a new presentation, made as the sample's are made: the
// font sheet and the light picture by the content generators' drawing, the
// soundtrack by their band, encoded to MP3 by lame.
#pragma once
#include <string>

// Each writes one file and is false after saying why on standard error.
bool writeFontSheet(const std::string& path);
bool writeLightPicture(const std::string& path);
// A loop of `bars` bars at 120 beats a minute, four to the bar.
bool writeStarterSoundtrack(const std::string& path, int bars);
// A coloured cube as an OBJ model with its MTL beside it, for the importer.
bool writeStarterModel(const std::string& objPath);

constexpr int starterTempo = 120;
