// Music playback: SDL2's audio device, with MP3 decoding by libmpg123; on
// Windows waveOut, with the Audio Compression Manager's MP3 codec.
//
// The calls are those of the streaming sound library the presentation was
// written against: a stream opened from an MP3 held in memory, played on one
// of a few software channels, with its position in milliseconds and a
// callback at its end. The position is the one being heard: frames taken by
// the device, less the device's buffer, advanced between audio callbacks by a
// high-resolution timer. Every call may be made from the main thread while the
// audio thread plays; the end callback runs on the audio thread, or on the
// thread whose skip passes the end.
//
// Beyond those calls, the position says which start of the stream is heard,
// so that a stream that its end callback starts again can be followed as one
// time line, and a skip moves on across the end as if the stream had played
// there.
#pragma once
#include "platform/load_result.h"

#include <cstdint>
#include <vector>

namespace platform {

struct SoundStream;

constexpr int anyChannel = -1;               // playStream: take a free channel
constexpr int stereoPan = -1;                // setPan: both sides of a stereo stream at full volume
constexpr unsigned streamFromMemory = 0x8000;  // openStream: `data` holds the file's bytes

// Failure codes, numbered as the sound library numbered them. A failure
// reaches the engine as a LoadResult (soundLibraryFailure), never as a code.
enum SoundError : int {
    soundOk = 0,
    soundNotInitialised = 2,
    soundDeviceFailed = 3,
    soundUnknownFormat = 10,
    soundLoadFailed = 11,
    soundOutOfMemory = 12,
    soundInvalidParameter = 14,
    soundNoFreeChannel = 17,
};

// The failure `code` stands for: its kind and, as the detail, the library's
// own text for it ("Unknown error" for a code it never had). No file: the
// caller knows which one it was.
LoadResult soundLibraryFailure(int code);

// Called once the stream has been played (or skipped) to its end; the buffer
// is always null and the length 0. The result is not used.
using StreamEndCallback = signed char (*)(SoundStream* stream, void* buffer, int length, int userData);

// Opens the output device: 16-bit stereo at `mixRate`, `channels` software channels.
bool initSound(int mixRate, int channels, unsigned flags);
// Decodes the MP3 on a thread of its own from a copy of `data`, returning
// once its first frames are decoded; null when they cannot be (as for a file
// that is no MP3). `mode` must hold streamFromMemory; its other bits are
// accepted as they are.
SoundStream* openStream(const unsigned char* data, unsigned mode, int length);
bool setStreamEndCallback(SoundStream* stream, StreamEndCallback callback, int userData);
// Plays the stream from its start on `channel` (or a free one for anyChannel);
// a stream already playing starts again on its channel. The channel, or -1.
int playStream(int channel, SoundStream* stream);
// pan: 0 left to 255 right, or stereoPan.
bool setPan(int channel, int pan);
struct HeardPosition {
    int play = 0;        // which start of the stream is heard: 1 for the first, 0 before it
    int64_t frame = 0;   // the frame heard within that start
    int64_t length = 0;  // the stream's length in frames; 0 while it is still being decoded
};
// What is being heard of the stream; all zero for no stream. Never waits for
// the decoding: a stream is all decoded before its first play ends.
HeardPosition heardPosition(SoundStream* stream);
// The stream's length in frames, waiting for its decoding to end; -1 for no stream.
int64_t streamLength(SoundStream* stream);
// Moves the stream on by `milliseconds` from the frame being heard, waiting
// for the stream to be all decoded. Each end
// of the stream the skip passes is an end as if played there: the end
// callback runs (on this thread), and what is left of the skip goes on in the
// start that the callback made. Without a new start the stream stays at its end.
bool skipStream(SoundStream* stream, int milliseconds);
// Moves the stream to `frame` of its time line counted on across its starts
// (frame f lies in start f / length + 1, at f % length), heard exactly from
// the first frame not yet handed to the device: until then the position heard
// stays at `frame`, and what was handed over before plays out. No end
// callback runs; the stream must be playing. Waits for it to be all decoded.
bool seekStream(SoundStream* stream, int64_t frame);
// Holds the stream where it is (`paused`) or lets it go on, from the first
// frame not yet handed to the device: a held stream mixes silence and its
// heard position stands.
bool pauseStream(SoundStream* stream, bool paused);
// Decodes a whole MP3 to interleaved 16-bit stereo at `rate`, as openStream
// does, without a device, and returns once it is done. False with
// lastSoundFailure() set.
bool decodeSound(const unsigned char* data, int length, int rate, std::vector<int16_t>& samples);
// Why the last call that failed failed (calls on a stream that did not open
// give the reason it did not); none before any failure or after initSound.
LoadResult lastSoundFailure();
// Closes the device and frees every stream.
void closeSound();

}  // namespace platform
