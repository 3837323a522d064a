// ffmpeg as a child process of h7: started with its arguments, fed raw
// frames on its standard input and raw sound on descriptor 3, and waited for.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The arguments that read interleaved 16-bit stereo at `rate` from
// descriptor 3 (the `sound` given to startFfmpeg) as the next input.
std::vector<std::string> soundInputArguments(int rate);
// How the sound is encoded: AAC, which MP4 players take everywhere.
std::vector<std::string> soundEncoderArguments();

// Starts ffmpeg with `arguments` (the first being "ffmpeg"); `input` becomes
// its standard input and `sound` descriptor 3, either -1 for none. The
// caller keeps and closes its descriptors. -1 after a message naming
// `output` on standard error.
pid_t startFfmpeg(const std::vector<std::string>& arguments, int input, int sound, const std::string& output);
// Waits for the child; true when it ended with status 0.
bool ffmpegSucceeded(pid_t child);
