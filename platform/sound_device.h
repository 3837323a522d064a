// What a sound backend gives the streams and the mixer (platform/sound_streams.cpp):
// an output device that pulls mixed frames, its lock, the frame being heard,
// and the MP3 decoder. Only platform/ includes this.
#pragma once
#include "platform/load_result.h"

#include <cstdint>
#include <vector>

namespace platform {
class DecodedSound;
}

namespace platform::sound_device {

// Opens the output, 16-bit stereo at `rate`, paused: it pulls nothing
// before start. False when there is no device.
bool open(int rate);
// Starts pulling frames through mixSound; `mixedFrames` have been handed over so far.
void start(int64_t mixedFrames);
// A device lost while it plays (SDL: unplugged, or its writes fail) is
// replaced by a stand-in that pulls the frames at the device's pace on the
// system timer, so the heard frame goes on without a jump; said once on
// standard output. (The waveOut backend has no stand-in yet.)
// Stops the device; no mixSound call runs once this returns.
void close();

// Held while mixing. Recursive, so that an end callback that runs inside the
// mixer may start its stream again.
void lock();
void unlock();

// The device frame being heard now, counting the first frame handed to the
// device as 0; `mixedFrames` have been handed over so far.
int64_t heardFrame(int64_t mixedFrames);

// The MP3 as interleaved 16-bit stereo at `rate`, appended to `sound` as it
// is decoded, until its end or until `sound` stops taking frames; a failure
// as the sound library words it (soundLibraryFailure, platform/sound.h).
// Without a thread of its own it may return with the first frames and hand
// the rest to `sound` (DecodedSound::decodeRestWith).
LoadResult decodeMp3(const unsigned char* data, int length, int rate, DecodedSound& sound);

// Whether decodeMp3 may run on a thread of its own. A page has no threads
// but the page's own (and the browser's decoder answers there only): the
// soundtrack then starts decoding where it is opened, and the stream plays
// from its first frames while the rest decodes in the background.
bool decodesOnAThread();

// Shared by the backends (platform/sound_rate.cpp): appends `frames` frames of
// `channels`-channel sound (1 or 2) at `fileRate` to `pcm` as stereo at
// `rate`, interpolating linearly between the file's samples. May throw
// std::bad_alloc.
void appendAtRate(const int16_t* samples, int64_t frames, int channels, int fileRate, int rate,
                  std::vector<int16_t>& pcm);

}  // namespace platform::sound_device

namespace platform {
// Mixes the next `frames` frames of every playing channel into `out`
// (interleaved stereo); the device calls it with its lock held. The frames
// handed over before these.
int64_t mixSound(int16_t* out, int frames);
}
