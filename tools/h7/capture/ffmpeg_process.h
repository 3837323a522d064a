// ffmpeg as a child process of h7: started with its arguments, fed raw
// frames on its standard input, and waited for. The video it writes goes to a
// partial name first and takes its own name only once ffmpeg has finished it.
#pragma once
#include "platform/process.h"

#include <string>
#include <vector>

// "ffmpeg" and the arguments every run takes: quiet but for errors, and an
// error writing the file's end gives a failing exit status.
std::vector<std::string> ffmpegCommand();

// The arguments, after the picture's input, that add the sound: interleaved
// 16-bit stereo at `rate` read from `soundFile`, encoded as AAC, which MP4
// players take everywhere, and mapped beside the first input's pictures.
void addSoundArguments(std::vector<std::string>& arguments, int rate, const std::string& soundFile);

// "NAME.part.EXT" beside `fileName`: the extension still chooses the container.
std::string partialVideoName(const std::string& fileName);

// Starts ffmpeg with `arguments` (the first being "ffmpeg"), with a pipe to
// its standard input when `framesOnInput`. False after a message naming
// `output` on standard error.
bool startFfmpeg(platform::Process& ffmpeg, const std::vector<std::string>& arguments, bool framesOnInput,
                 const std::string& output);

// Waits for ffmpeg. When it succeeded and `written` holds, the partial video
// becomes `output`; otherwise it is removed, after a message that says how
// ffmpeg ended. True when `output` was written.
bool finishVideo(platform::Process& ffmpeg, bool written, const std::string& output);
