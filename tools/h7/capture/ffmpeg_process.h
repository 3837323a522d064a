// ffmpeg as a child process of h7: started with its arguments, fed raw
// frames on its standard input and raw sound on descriptor 3, and waited for.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The arguments, after the picture's input, that add the sound: interleaved
// 16-bit stereo at `rate` read from descriptor 3 (the `sound` given to
// startFfmpeg), encoded as AAC, which MP4 players take everywhere, and
// mapped beside the first input's pictures.
void addSoundArguments(std::vector<std::string>& arguments, int rate);

// Starts ffmpeg with `arguments` (the first being "ffmpeg"); `input` becomes
// its standard input and `sound` descriptor 3, either -1 for none. The
// caller keeps and closes its descriptors. -1 after a message naming
// `output` on standard error.
pid_t startFfmpeg(const std::vector<std::string>& arguments, int input, int sound, const std::string& output);
// Waits for the child; true when it ended with status 0.
bool ffmpegSucceeded(pid_t child);
