// Before h7 join copies the chunks' pictures into one video, each chunk is
// checked against the presentation and against the others: each chunk of
// the span once and in order, of the same presentation, size, frame rate and
// codec as the rest, and holding the frames its span needs. ffprobe reads
// each one; a chunk it cannot read is named with what it says.
#pragma once
#include "tools/h7/join/join.h"

#include <string>

// True when the chunks of `request` make its span whole; otherwise false,
// after naming on standard error each chunk that is wrong and how.
// `showDigest` is the presentation's (chunk.h).
bool checkChunks(const JoinRequest& request, const std::string& showDigest);
